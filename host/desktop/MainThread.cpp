#include "desktop/MainThread.h"

#include <glib.h>

namespace quillo::desktop {

void MainThread::post(std::function<void()> task) {
    auto* held = new std::function<void()>(std::move(task));
    g_idle_add_full(G_PRIORITY_DEFAULT, run, held, [](gpointer task) { delete static_cast<std::function<void()>*>(task); });
}

int MainThread::run(void* task) {
    (*static_cast<std::function<void()>*>(task))();
    return G_SOURCE_REMOVE;
}

}  // namespace quillo::desktop
