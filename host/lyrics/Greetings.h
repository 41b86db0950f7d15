#pragma once

class TRVLyrics;

namespace quillo {

// The greeting lines in the lyrics shown: armed once per process when the first lyrics are about
// to be shown, then every document shown is handed over in the order shown, since which
// document a greeting lands in depends on that order.
class Greetings {
public:
    // Whether the greetings take part in this run (--no-greetings turns them off); they do
    // unless told otherwise here or by the setting `greetings`.
    static void setEnabled(bool enabled);

    // Arms the greetings for today; only the first call of the process does anything.
    static void start();

    // Hands a document about to be shown to the greetings, which may add their lines to it.
    static void bless(TRVLyrics& lyrics);
};

}  // namespace quillo
