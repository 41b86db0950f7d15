#include "desktop/WindowLoop.h"

#include "desktop/MainContextSource.h"
#include "platform/net/RunLoop.h"

#include <chrono>
#include <memory>

namespace quillo::desktop {
namespace {

// Far enough never to come, near enough not to overflow the loop's arithmetic.
constexpr auto noDeadline = std::chrono::hours(24 * 365);

}  // namespace

void WindowLoop::runUntil(const std::function<bool()>& done) {
    // GLib's context joins the plug-ins' loop for as long as the outermost run lasts.
    static int depth = 0;
    static std::shared_ptr<MainContextSource> source;
    const auto loop = platform::RunLoop::current();
    if (depth++ == 0) {
        source = std::make_shared<MainContextSource>();
        loop->addSource(source);
    }
    loop->runUntil(done, std::chrono::steady_clock::now() + noDeadline);
    if (--depth == 0) {
        loop->removeSource(*source);
        source.reset();
    }
}

}  // namespace quillo::desktop
