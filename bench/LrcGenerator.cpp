/*
 * Builds LRC text in one buffer, drawing every random choice from a single seeded generator. For
 * each line generateLrc moves the clock on, picks a kind of line, and has the Writer append tags
 * and words. An added, dropped or reordered draw changes the text after it.
 */
#include "LrcGenerator.h"

#include <array>
#include <cstdio>
#include <random>
#include <string_view>

namespace bench {
namespace {

constexpr std::array<std::string_view, 24> chineseWords = {
    "月亮", "代表", "我的", "心", "你问", "我爱你", "有多深", "情", "也真", "轻轻的",
    "吻", "已经", "打动", "那一天", "我们", "走过", "城市", "的", "灯火", "远方",
    "风", "回忆", "永远", "天空",
};
constexpr std::array<std::string_view, 24> latinWords = {
    "love", "night", "river", "light", "dream", "I", "you", "we", "walk", "alone",
    "through", "the", "city", "of", "stars", "and", "every", "heart", "sings", "tonight",
    "forever", "holding", "on", "home",
};

class Writer {
public:
    Writer(uint32_t seed, Script script) : random_(seed), script_(script) {}

    // The remainder is used because standard distributions may differ between libraries, while
    // mt19937's sequence is fixed. The limit must not be zero.
    size_t below(size_t limit) { return static_cast<size_t>(random_() % limit); }

    void tag(double seconds) {
        // Rounded before it is split, so a carry reaches the minutes: 59.996 becomes 6000
        // hundredths, written [01:00.00].
        const auto hundredths = static_cast<long long>(seconds * 100.0 + 0.5);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "[%02lld:%02lld.%02lld]", hundredths / 6000, hundredths / 100 % 60,
                      hundredths % 100);
        text_ += buffer;
    }

    void lyric() {
        // Drawn in every script, so the mixed text stays the one earlier figures were taken on.
        const bool drawn = below(2) == 0;
        const bool chinese = script_ == Script::mixed ? drawn : script_ == Script::chinese;
        const size_t words = 2 + below(chinese ? 5 : 7);
        for (size_t i = 0; i < words; ++i) {
            // Latin words are always spaced and take no draw here; Chinese ones get a space about
            // one time in three.
            if (i > 0 && (!chinese || below(3) == 0)) text_ += ' ';
            text_ += chinese ? chineseWords[below(chineseWords.size())] : latinWords[below(latinWords.size())];
        }
    }

    std::string& text() { return text_; }

private:
    std::mt19937 random_;
    Script script_;
    std::string text_;
};

}  // namespace

std::string generateLrc(size_t lines, uint32_t seed, Script script) {
    Writer out(seed, script);
    out.text() += "[ti:Generated Song]\n[ar:Bench Singer]\n[al:Bench Album]\n[by:lrc-generate]\n[offset:250]\n";
    double seconds = 1.0;
    for (size_t line = 0; line < lines; ++line) {
        // Steps of 1.50 to 5.49 seconds keep each line's first tag later than the last line's.
        seconds += 1.5 + static_cast<double>(out.below(400)) / 100.0;
        const size_t kind = out.below(20);
        if (kind == 0) {  // blank line
            out.tag(seconds);
        } else if (kind <= 2) {  // chorus: sung now and again later
            const size_t tags = 2 + out.below(3);
            // A chorus at 10 s with three tags gets 10, 55 and 100 s.
            for (size_t i = 0; i < tags; ++i) out.tag(seconds + 45.0 * static_cast<double>(i));
            out.lyric();
        } else {
            out.tag(seconds);
            out.lyric();
        }
        out.text() += '\n';
    }
    return std::move(out.text());
}

}  // namespace bench
