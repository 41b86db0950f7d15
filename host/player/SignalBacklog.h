#pragma once

#include <cstddef>
#include <string>
#include <vector>

typedef struct sd_bus_message sd_bus_message;

namespace quillo::player {

// The signals of players that are not followed, read after everything else of a dispatch, so that
// one of them flooding the bus costs little more than its reading and the followed player's news
// never waits behind it. A few wait per player; past that they are dropped and the player's whole
// state is to be asked for instead, whose answer makes the dropped ones moot.
class SignalBacklog {
public:
    // Signals kept for a player at most; a player sends a few at once when its track changes.
    static constexpr std::size_t heldPerPlayer = 8;

    // A signal kept, with its player's bus name.
    struct Held {
        std::string busName;
        sd_bus_message* signal;  // a reference of its own, dropped by the destructor
        Held(std::string busName, sd_bus_message* signal);
        ~Held();
        Held(Held&& other) noexcept;
        Held& operator=(Held&& other) noexcept;
    };

    enum class Outcome {
        held,      // kept, to be read with the others
        dropped,   // the player's state is being asked for: this signal is older than the answer
        overflow,  // too many: dropped with the ones kept; ask for the player's state (then asked())
    };
    Outcome hold(const std::string& busName, sd_bus_message* signal);
    // Whether the player's signals go here, so that a later one is not read before an earlier one.
    bool isHolding(const std::string& busName) const;
    // The player's state was asked for after an overflow.
    void asked(const std::string& busName);
    // The answer to asking for its state came (or failed): its signals count again.
    void answered(const std::string& busName);

    // The signals kept, oldest first; none is kept any more.
    std::vector<Held> take();
    // The player has gone, or the bus.
    void forget(const std::string& busName);
    void clear();

private:
    void drop(const std::string& busName);

    std::vector<Held> held_;
    std::vector<std::string> asking_;  // players whose state is asked for: their signals are dropped
};

}  // namespace quillo::player
