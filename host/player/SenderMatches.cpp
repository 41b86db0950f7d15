/*
 * Keeps one entry per player connection and turns it into two signal subscriptions at the bus. An
 * entry is either listening, with mutedUntil empty and both rules asked for, or muted, with
 * mutedUntil set and both handles null; match() and unmatch() do the work of the change. No timer
 * runs here: nextUnmute() tells when the next mute ends, and unmuteDue() acts on the time it is
 * given.
 */
#include "player/SenderMatches.h"

#include <algorithm>
#include <utility>

namespace quillo::player {
namespace {

// A unique name (":1.42") is all a sender match takes: nothing else could reach a rule.
bool isUniqueName(const std::string& name) {
    // The name is pasted between quotes in the rules, so a quote or comma in it would change what
    // they match. Empty and ":" alone are refused too.
    if (name.size() < 2 || name[0] != ':') return false;
    return std::all_of(name.begin() + 1, name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '_' || c == '-';
    });
}

std::string propertiesChangedRule(const std::string& sender) {
    // arg0 is the interface whose properties changed, so changes to the path's other interfaces
    // are not delivered.
    return "type='signal',sender='" + sender +
           "',path='/org/mpris/MediaPlayer2',interface='org.freedesktop.DBus.Properties',"
           "member='PropertiesChanged',arg0='org.mpris.MediaPlayer2.Player'";
}

std::string seekedRule(const std::string& sender) {
    return "type='signal',sender='" + sender +
           "',path='/org/mpris/MediaPlayer2',interface='org.mpris.MediaPlayer2.Player',member='Seeked'";
}

}  // namespace

SenderMatches::SenderMatches(BusRequests& requests, BusRequests::Handler propertiesChanged, BusRequests::Handler seeked)
    : requests_(requests), propertiesChanged_(std::move(propertiesChanged)), seeked_(std::move(seeked)) {}

// Uses requests_, a reference, which must therefore outlive this object.
SenderMatches::~SenderMatches() { clear(); }

void SenderMatches::listen(const std::string& sender) {
    // A muted sender still has its entry, so this does not lift a mute.
    if (find(sender) || !isUniqueName(sender)) return;
    senders_.push_back(Sender{sender, nullptr, nullptr, std::nullopt});
    match(senders_.back());
}

void SenderMatches::mute(const std::string& sender, Clock::time_point until) {
    Sender* known = find(sender);
    // The first mute's end stands: muted until second 10, then again until 20, it still comes back
    // at 10.
    if (!known || known->mutedUntil) return;
    unmatch(*known);
    known->mutedUntil = until;
}

bool SenderMatches::unmute(const std::string& sender) {
    Sender* known = find(sender);
    if (!known || !known->mutedUntil) return false;
    known->mutedUntil.reset();
    match(*known);
    return true;
}

std::vector<std::string> SenderMatches::unmuteDue(Clock::time_point now) {
    std::vector<std::string> due;
    // A mute ending exactly at `now` is due, so waking at the time nextUnmute() gave is enough.
    for (Sender& sender : senders_)
        if (sender.mutedUntil && *sender.mutedUntil <= now) due.push_back(sender.name);
    for (const std::string& name : due) unmute(name);
    return due;
}

std::optional<SenderMatches::Clock::time_point> SenderMatches::nextUnmute() const {
    std::optional<Clock::time_point> next;
    for (const Sender& sender : senders_)
        if (sender.mutedUntil && (!next || *sender.mutedUntil < *next)) next = sender.mutedUntil;
    return next;
}

void SenderMatches::forget(const std::string& sender) {
    Sender* known = find(sender);
    if (!known) return;
    // The entry holds the handles, so the rules go before it does.
    unmatch(*known);
    std::erase_if(senders_, [&](const Sender& each) { return each.name == sender; });
}

void SenderMatches::clear() {
    for (Sender& sender : senders_) unmatch(sender);
    senders_.clear();
}

SenderMatches::Sender* SenderMatches::find(const std::string& sender) {
    auto found = std::find_if(senders_.begin(), senders_.end(), [&](const Sender& each) { return each.name == sender; });
    // Points into senders_, so it holds only until an entry is added or erased.
    return found == senders_.end() ? nullptr : &*found;
}

// A rule the bus refuses leaves the sender unheard until it is muted and back, or forgotten.
void SenderMatches::match(Sender& sender) {
    sender.propertiesChanged = requests_.match(propertiesChangedRule(sender.name), propertiesChanged_);
    sender.seeked = requests_.match(seekedRule(sender.name), seeked_);
}

void SenderMatches::unmatch(Sender& sender) {
    requests_.unmatch(std::exchange(sender.propertiesChanged, nullptr));
    requests_.unmatch(std::exchange(sender.seeked, nullptr));
}

}  // namespace quillo::player
