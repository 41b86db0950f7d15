/*
 * Follows MPRIS players over the session bus by asynchronous calls and signals. Names found on the
 * bus become entries in `players_`; replies and signals update those entries, and choosePlayer()
 * picks the one to follow. Handlers never call the listener themselves: changes of the followed
 * player gather in `pending_`, finished OpenUri calls in `notices_`, and afterDispatch() hands
 * both out once a batch of messages is done. Reply handlers hold a bus name instead of a pointer,
 * since a player may go before its answer comes. Each reading gets a number from `order_`, so that
 * a late one can be told from a newer one.
 */
#include "player/PlayerModel.h"

#include "player/BusConnection.h"
#include "player/BusRequests.h"
#include "player/BusVariant.h"
#include "player/PlayerChoice.h"
#include "player/PlayerName.h"
#include "player/SenderMatches.h"
#include "platform/net/RunLoop.h"

#include <algorithm>
#include <utility>

namespace quillo::player {
namespace {

// MPRIS players all serve this one path, so the bus name alone tells them apart.
constexpr const char* objectPath = "/org/mpris/MediaPlayer2";
constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";

// The bus itself filters on arg0namespace, so owner changes of names outside the MPRIS prefix
// never reach onNameOwnerChanged().
constexpr const char* ownerChangedRule =
    "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',interface='org.freedesktop.DBus',"
    "member='NameOwnerChanged',arg0namespace='org.mpris.MediaPlayer2'";

// Errors from a peer are shown to the user: bounded like any text a player sends.
constexpr std::size_t maximumErrorBytes = 512;

// sd-bus gives null for a missing string, such as a message without a sender; here that becomes an
// empty one.
std::string text(const char* value) { return value ? std::string(value) : std::string(); }

// For when the followed player is replaced or gone: nothing the listener knew of the old one holds
// any more.
PlayerChanges everything() { return {true, true, true, true, true}; }

// A player whose properties could not be read is asked again, less often each time.
constexpr auto firstRetry = std::chrono::seconds(1);
constexpr auto longestRetry = std::chrono::seconds(30);
// How long a player not followed that floods the bus goes unheard; its state is asked for after.
constexpr auto floodPause = std::chrono::seconds(1);

// None stands for "nothing to wait for", so it gives way to the other time; the result is none
// only when both are.
std::optional<PlayerModel::Clock::time_point> earliest(std::optional<PlayerModel::Clock::time_point> a,
                                                       std::optional<PlayerModel::Clock::time_point> b) {
    if (!a || !b) return a ? a : b;
    return std::min(*a, *b);
}

// Any reply that is not an error counts as opened. The reason is the error's message, else its
// name, else a fixed phrase.
OpenUriResult openUriResult(sd_bus_message* reply, const std::string& player) {
    if (!sd_bus_message_is_method_error(reply, nullptr)) return {true, ""};
    const sd_bus_error* error = sd_bus_message_get_error(reply);
    std::string reason = error && error->message ? error->message : (error ? text(error->name) : "no reason given");
    return {false, player + " could not open it: " + cutAtCharacter(reason, maximumErrorBytes)};
}

}  // namespace

std::unique_ptr<PlayerModel> PlayerModel::connect(std::shared_ptr<platform::RunLoop> loop, PlayerModelOptions options,
                                                  std::string& error) {
    auto connection = BusConnection::openSession(error);
    if (!connection) return nullptr;
    std::unique_ptr<PlayerModel> model(new PlayerModel(std::move(loop), std::move(options), std::move(connection)));
    if (!model->start()) {
        error = "cannot watch the session bus for players";
        return nullptr;
    }
    return model;
}

// The requests borrow the connection's bus and the matches borrow the requests, so the order in
// which the class declares these members matters both here and on destruction.
PlayerModel::PlayerModel(std::shared_ptr<platform::RunLoop> loop, PlayerModelOptions options,
                         std::shared_ptr<BusConnection> connection)
    : loop_(std::move(loop)), options_(std::move(options)), connection_(std::move(connection)),
      requests_(std::make_unique<BusRequests>(connection_->bus())),
      matches_(std::make_unique<SenderMatches>(
          *requests_, [this](sd_bus_message* m) { onPropertiesChanged(m); }, [this](sd_bus_message* m) { onSeeked(m); })) {}

PlayerModel::~PlayerModel() {
    // Within a dispatch the loop still holds the connection; it does no more for this model.
    loop_->removeSource(*connection_);
}

bool PlayerModel::start() {
    // Signals first, so that no player that comes while the names are listed is missed.
    const bool watching = requests_->match(ownerChangedRule, [this](sd_bus_message* m) { onNameOwnerChanged(m); }) &&
                          requests_->call({"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                           "ListNames", {}},
                                          [this](sd_bus_message* m) { onNames(m); });
    if (!watching) return false;
    // Set before the loop gets the connection, so that the first batch of replies already ends in
    // afterDispatch().
    connection_->setOnDispatched([this] { afterDispatch(); });
    loop_->addSource(connection_);
    return true;
}

double PlayerModel::position(Clock::time_point now) const { return chosen_ ? chosen_->positionAt(now) : 0; }

std::vector<const MprisPlayer*> PlayerModel::players() const {
    std::vector<const MprisPlayer*> players;
    for (const auto& player : players_) {
        // One connection under two names (NAME and NAME.instancePID) is one player: the first.
        const std::string& owner = player->owner();
        // Players whose owner is still unknown cannot be told to be twins, so each of them is
        // listed.
        const bool twin = !owner.empty() && std::any_of(players.begin(), players.end(),
                                                        [&](const MprisPlayer* seen) { return seen->owner() == owner; });
        if (!twin) players.push_back(player.get());
    }
    return players;
}

bool PlayerModel::hasHeardFromAll() const {
    if (!connected_) return true;
    const auto answered = [&](const auto& player) {
        // An entry in `retries_` means that a call to the player or for its owner failed. That
        // counts as an answer, or a player that only returns errors would keep this false.
        return player->isKnown() || std::any_of(retries_.begin(), retries_.end(),
                                                [&](const ReadRetry& retry) { return retry.busName == player->busName(); });
    };
    return namesListed_ && std::all_of(players_.begin(), players_.end(), answered);
}

void PlayerModel::openUri(const std::string& uri, std::function<void(const OpenUriResult&)> done) {
    auto fail = [&](std::string message) {
        // Posted to the loop, so that `done` never runs inside openUri(), even when the failure is
        // known at once.
        loop_->post([done, result = OpenUriResult{false, std::move(message)}] { done(result); });
    };
    if (!chosen_) return fail("no player is there to open it");
    // Copied, because the player may be gone when the reply needs its name.
    const std::string player = chosen_->name();
    const bool sent = requests_->call({chosen_->busName(), objectPath, playerInterface, "OpenUri", {uri}},
                                      [this, done, player](sd_bus_message* reply) {
                                          // Left for tell() to run: `done` may destroy the model,
                                          // which must not happen while its reply handler is still
                                          // running.
                                          notices_.push_back([done, result = openUriResult(reply, player)] { done(result); });
                                      });
    if (!sent) fail("cannot ask " + player + " to open it (the address is not valid text?)");
}

void PlayerModel::onNames(sd_bus_message* reply) {
    // Set before the error check: a failed listing brings no names, but hasHeardFromAll() must not
    // wait for it for ever.
    namesListed_ = true;
    if (sd_bus_message_is_method_error(reply, nullptr)) return;
    if (sd_bus_message_enter_container(reply, SD_BUS_TYPE_ARRAY, "s") <= 0) return;
    const char* name = nullptr;
    while (sd_bus_message_read_basic(reply, SD_BUS_TYPE_STRING, &name) > 0) {
        // The list names no owners, and the empty one makes discover() ask for it. A name already
        // found through NameOwnerChanged is left as it is.
        if (playerNameOf(text(name))) discover(text(name), "");
    }
}

// `before` is empty when a name appears and `after` when it vanishes. A handover from ":1.5" to
// ":1.9" fills both, so the old player is dropped and a fresh one made.
void PlayerModel::onNameOwnerChanged(sd_bus_message* signal) {
    const char *name = nullptr, *before = nullptr, *after = nullptr;
    if (sd_bus_message_read(signal, "sss", &name, &before, &after) < 0 || !playerNameOf(text(name))) return;
    // A new owner is another player under the same name.
    if (!text(before).empty()) forget(name);
    if (!text(after).empty()) discover(name, after);
    // forget() may have left nobody followed; a successor is chosen within the same batch, so the
    // listener hears of it in one notice.
    choose();
}

void PlayerModel::onPropertiesChanged(sd_bus_message* signal) {
    MprisPlayer* player = signedBy(signal);
    if (player && !heldBack(*player, signal)) readProperties(*player, signal);
}

void PlayerModel::onSeeked(sd_bus_message* signal) {
    MprisPlayer* player = signedBy(signal);
    if (player && !heldBack(*player, signal)) readSeeked(*player, signal);
}

// True when the signal was put aside for readHeld() or given up for a full reading; the caller
// must not read it then. A player that becomes the followed one with signals still waiting keeps
// queueing, so that its news is read in order.
bool PlayerModel::heldBack(const MprisPlayer& player, sd_bus_message* signal) {
    // The followed player's news is read at once, unless earlier signals of it still wait.
    if (&player == chosen_ && !backlog_.isHolding(player.busName())) return false;
    // On overflow one GetAll fetches the whole state in place of single signals. Only a player not
    // followed is muted as well; the followed one must stay heard.
    if (backlog_.hold(player.busName(), signal) == SignalBacklog::Outcome::overflow) {
        backlog_.asked(player.busName());
        readAll(player.busName());
        if (&player != chosen_) matches_->mute(player.owner(), Clock::now() + floodPause);
    }
    return true;
}

void PlayerModel::readHeld() {
    for (const SignalBacklog::Held& held : backlog_.take()) {
        MprisPlayer* player = named(held.busName);
        // Rewound to the first argument, wherever an earlier read of the message stopped.
        if (!player || sd_bus_message_rewind(held.signal, true) < 0) continue;
        // Only onPropertiesChanged() and onSeeked() put signals aside, so one that is not Seeked
        // is read as PropertiesChanged.
        if (sd_bus_message_is_signal(held.signal, playerInterface, "Seeked") > 0) {
            readSeeked(*player, held.signal);
        } else {
            readProperties(*player, held.signal);
        }
    }
}

void PlayerModel::readProperties(MprisPlayer& player, sd_bus_message* signal) {
    // The arguments come as interface name, changed properties, then names of invalidated ones,
    // and can only be read in that order.
    if (sd_bus_message_skip(signal, "s") < 0) return;
    auto properties = PlayerProperties::readDictionary(signal);
    if (!properties) return;
    took(player, player.apply(*properties, Clock::now(), ++order_));
    const int invalidated = sd_bus_message_enter_container(signal, SD_BUS_TYPE_ARRAY, "s");
    // Zero from at_end means the list has an entry: some property changed without its new value
    // being sent, so everything is read again.
    if (invalidated > 0 && sd_bus_message_at_end(signal, false) == 0) {
        readAll(player.busName());
    } else if (&player == chosen_) {
        readPosition(player.busName());  // a change may move it; the signal never says where to
    }
    // A new status can make another player the one to follow, or this one.
    choose();
}

void PlayerModel::readSeeked(MprisPlayer& player, sd_bus_message* signal) {
    int64_t microseconds = 0;
    if (sd_bus_message_read_basic(signal, SD_BUS_TYPE_INT64, &microseconds) <= 0) return;
    // Microseconds to seconds: 2500000 becomes 2.5. No choose() follows, since a position has no
    // say in who is followed.
    took(player, player.seeked(static_cast<double>(microseconds) / 1e6, Clock::now(), ++order_));
}

void PlayerModel::discover(const std::string& busName, const std::string& owner) {
    if (MprisPlayer* known = named(busName)) {
        // Nothing new: no owner was given, or one is set already. A handover comes through
        // forget() first. Past this line, a player listed without an owner gets its owner.
        if (owner.empty() || !known->owner().empty()) return;
        hear(*known, owner);
        return readAll(busName);
    }
    players_.push_back(std::make_unique<MprisPlayer>(busName));
    // Reading waits for the owner here: askOwner() goes on to hear() and readAll() once it is
    // told.
    if (owner.empty()) return askOwner(busName);
    hear(*players_.back(), owner);
    readAll(busName);
}

// Its signals are asked of the bus before its state: nothing it says in between is missed.
void PlayerModel::hear(MprisPlayer& player, const std::string& owner) {
    player.setOwner(owner);
    matches_->listen(owner);
}

void PlayerModel::askOwner(const std::string& busName) {
    requests_->call({"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner", {busName}},
                    [this, busName](sd_bus_message* reply) {
                        MprisPlayer* player = named(busName);
                        const char* owner = nullptr;
                        // The owner may have come meanwhile with a NameOwnerChanged or a GetAll
                        // reply, and its reading was asked for then.
                        if (!player || !player->owner().empty()) return;
                        if (sd_bus_message_is_method_error(reply, nullptr) ||
                            sd_bus_message_read_basic(reply, SD_BUS_TYPE_STRING, &owner) <= 0)
                            return retryRead(busName);  // whose answer tells its owner
                        hear(*player, text(owner));
                        readAll(busName);
                    });
}

void PlayerModel::forget(const std::string& busName) {
    // `chosen_` points into `players_`, so it is cleared before the erase below destroys the
    // player.
    if (chosen_ && chosen_->busName() == busName) {
        chosen_ = nullptr;
        pending_ |= everything();
    }
    const MprisPlayer* gone = named(busName);
    // Copied before the erase, as the owner is needed afterwards to find the connection's other
    // names.
    const std::string owner = gone ? gone->owner() : "";
    std::erase_if(players_, [&](const auto& player) { return player->busName() == busName; });
    std::erase_if(retries_, [&](const ReadRetry& retry) { return retry.busName == busName; });
    backlog_.forget(busName);
    // The match belongs to the connection, not the name: it stays while another name of the same
    // owner is listed.
    if (!owner.empty() && !ownedBy(owner)) matches_->forget(owner);
    // Its connection's other name, unheard of while it was a twin, is the player now.
    for (const auto& player : players_)
        if (!owner.empty() && player->owner() == owner) readAll(player->busName());
}

void PlayerModel::readAll(const std::string& busName) {
    requests_->call({busName, objectPath, propertiesInterface, "GetAll", {playerInterface}},
                    [this, busName](sd_bus_message* reply) {
                        // Looked up again by name, since the player may have been forgotten while
                        // the reply was on its way.
                        MprisPlayer* player = named(busName);
                        const std::string sender = text(sd_bus_message_get_sender(reply));
                        if (!player) return;
                        backlog_.answered(busName);
                        if (sd_bus_message_is_method_error(reply, nullptr)) return retryRead(busName);
                        if (!player->owner().empty() && player->owner() != sender) return;  // from one gone since
                        // A good answer also drops the grown delay: the next failure starts at one
                        // second again.
                        std::erase_if(retries_, [&](const ReadRetry& retry) { return retry.busName == busName; });
                        // Told its owner only now: what it said before its signals were asked for is asked again.
                        if (player->owner().empty()) {
                            hear(*player, sender);
                            readAll(busName);
                        }
                        // This answer is used too, so its state shows without waiting for the
                        // second one.
                        auto properties = PlayerProperties::readDictionary(reply);
                        if (!properties) return;
                        took(*player, player->apply(*properties, Clock::now(), ++order_));
                        choose();
                    });
}

void PlayerModel::readPosition(const std::string& busName) {
    // Counted from the asking, answered or not, so refreshPosition() does not ask again at every
    // dispatch while a reply is due.
    positionAsked_ = Clock::now();
    // Its order is the asking's: a reply that comes after another track began is about the one before.
    requests_->call({busName, objectPath, propertiesInterface, "Get", {playerInterface, "Position"}},
                    [this, busName, asked = ++order_](sd_bus_message* reply) {
                        MprisPlayer* player = named(busName);
                        if (!player || sd_bus_message_is_method_error(reply, nullptr)) return;
                        auto properties = PlayerProperties::readValue(reply, "Position");
                        if (!properties || !properties->position) return;
                        PlayerProperties position;
                        position.position = properties->position;
                        // If asked as number 7 while a PropertiesChanged comes in as 8, the reply
                        // is still applied as 7.
                        took(*player, player->apply(position, Clock::now(), asked));
                    });
}

void PlayerModel::took(const MprisPlayer& player, const PlayerChanges& changes) {
    // Changes of other players stay in their own objects and are not told; should one be chosen
    // later, choose() reports everything.
    if (&player == chosen_) pending_ |= changes;
}

void PlayerModel::choose() {
    const MprisPlayer* next = choosePlayer(players(), chosen_, options_.player);
    // Without this, each signal would count as a change of player and ask for the position again.
    if (next == chosen_) return;
    chosen_ = next;
    pending_ |= everything();
    if (!chosen_) return;
    // Unheard for flooding the bus: what it says is what the model follows now.
    if (matches_->unmute(chosen_->owner())) readAll(chosen_->busName());
    readPosition(chosen_->busName());  // its last reading may be old
}

// The order matters. A lost bus is noticed first, so that no held signals are read for it. Held
// signals may change who is followed, so the timers are worked out after them. tell() comes last,
// because the listener may destroy the model and no member may be touched after that.
void PlayerModel::afterDispatch() {
    noticeLostBus();
    readHeld();
    hearAgain();
    // One timer serves three needs: the next position reading, the next retry and the next end of
    // a mute.
    connection_->setWakeUp(earliest(earliest(refreshPosition(), readAgain()), matches_->nextUnmute()));
    tell();
}

void PlayerModel::hearAgain() {
    // What a muted player said went unheard, so its whole state is read, under every name its
    // connection has.
    for (const std::string& owner : matches_->unmuteDue(Clock::now()))
        for (const auto& player : players_)
            if (player->owner() == owner) readAll(player->busName());
}

std::optional<PlayerModel::Clock::time_point> PlayerModel::refreshPosition() {
    const bool playing = chosen_ && chosen_->status() == PlaybackStatus::playing;
    if (!playing) return std::nullopt;
    const auto due = positionAsked_ + options_.positionRefresh;
    if (Clock::now() >= due) readPosition(chosen_->busName());
    // Summed anew, because readPosition() moves `positionAsked_`. With the default 15 s, a reading
    // asked at 15 s puts the next one at 30 s, where `due` would still say 15.
    return positionAsked_ + options_.positionRefresh;
}

void PlayerModel::retryRead(const std::string& busName) {
    auto known = std::find_if(retries_.begin(), retries_.end(), [&](const ReadRetry& retry) { return retry.busName == busName; });
    // A zero delay marks a new entry and becomes the first delay below. Repeated failures then
    // wait 1, 2, 4, 8, 16 and from there on 30 seconds.
    if (known == retries_.end()) known = retries_.insert(retries_.end(), {busName, {}, {}});
    known->delay = known->delay == Clock::duration::zero() ? Clock::duration(firstRetry)
                                                           : std::min<Clock::duration>(known->delay * 2, longestRetry);
    known->due = Clock::now() + known->delay;
}

std::optional<PlayerModel::Clock::time_point> PlayerModel::readAgain() {
    std::optional<Clock::time_point> next;
    const auto now = Clock::now();
    for (auto& retry : retries_) {
        if (retry.due <= now) {
            // Moved on before the answer, or each dispatch until then would ask again. A failure
            // sets the entry's own delay through retryRead(), a good answer removes the entry.
            retry.due = now + longestRetry;  // until its answer says more
            readAll(retry.busName);
        }
        next = earliest(next, retry.due);
    }
    return next;
}

void PlayerModel::noticeLostBus() {
    // Nothing sets `connected_` back to true, so the loss is handled and reported once.
    if (!connected_ || connection_->isOpen()) return;
    connected_ = false;
    // Cleared along with `players_`, which owns what it points at.
    chosen_ = nullptr;
    players_.clear();
    retries_.clear();
    backlog_.clear();
    matches_->clear();
    pending_ |= everything();
}

void PlayerModel::tell() {
    // Locals: the listener or a notice may destroy this model.
    const PlayerChanges changes = std::exchange(pending_, {});
    auto notices = std::exchange(notices_, {});
    auto listener = listener_;
    // A batch that changed nothing stays silent, but OpenUri outcomes are told either way, after
    // the listener has heard of the changes.
    if (changes.any() && listener) listener(changes);
    for (auto& notice : notices) notice();
}

MprisPlayer* PlayerModel::named(const std::string& busName) {
    auto found = std::find_if(players_.begin(), players_.end(), [&](const auto& each) { return each->busName() == busName; });
    return found == players_.end() ? nullptr : found->get();
}

bool PlayerModel::ownedBy(const std::string& owner) const {
    return std::any_of(players_.begin(), players_.end(), [&](const auto& each) { return each->owner() == owner; });
}

MprisPlayer* PlayerModel::signedBy(sd_bus_message* signal) {
    const std::string sender = text(sd_bus_message_get_sender(signal));
    // Signals carry the sender's unique name, which is matched with the owners. An empty one has
    // to stop here, or it would match a player whose owner is not known yet.
    if (sender.empty()) return nullptr;
    // Of two names with one owner the first is taken, the same one that players() lists.
    auto found = std::find_if(players_.begin(), players_.end(), [&](const auto& each) { return each->owner() == sender; });
    return found == players_.end() ? nullptr : found->get();
}

}  // namespace quillo::player
