#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

// A line of word-timed LRC ("<mm:ss.xx>" before each word, often one more at the end): the
// text without its word tags, and where each timed word begins in it.
struct WordTiming {
    struct Word {
        size_t begin;    // byte offset into `text`
        double seconds;  // when it is sung, from the clock zero
    };
    // A word as a status bar tells it: its text and when it is sung.
    struct Sung {
        std::string text;
        double begin;
        double end;
        bool operator==(const Sung&) const = default;
    };

    // Reads the tags out of one line's text; a '<' that opens no tag stays text. A line
    // without tags gives its text and no words.
    static WordTiming read(std::string_view line);

    // Moves every word by the seconds, as a document's offset moves its lines.
    void move(double seconds);

    // How far the singing has come at the position: the byte offset the sung part has
    // reached, as a whole word (`done`) and the fraction of the word being sung after it.
    // `end` is when the last word ends when no tag marks it (the next line's start).
    struct Progress {
        size_t done = 0;
        size_t next = 0;
        double fraction = 0.0;
        bool operator==(const Progress&) const = default;
    };
    Progress progressAt(double seconds, double end) const;

    // Each timed word with the text up to the next one; the last ends at its end tag, else at
    // `end` (never before it begins). Text before the first tag belongs to no word.
    std::vector<Sung> sungWords(double end) const;

    std::string text;
    std::vector<Word> words;
};

}  // namespace quillo
