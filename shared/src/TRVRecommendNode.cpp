/*
 * Builds a tree of songs in which a node owns its children but refers to its parent weakly, so the
 * two don't keep each other alive. The mutex guards the node's fields. A stored child list is
 * never altered, only replaced by a new one, so readers fetch the pointer under the lock and walk
 * the list after releasing it.
 */
#include "trv/TRVRecommendNode.h"

#include <algorithm>
#include <iterator>

#include "trv/TRVSong.h"

std::shared_ptr<TRVRecommendNode> TRVRecommendNode::nodeWithSong(const std::shared_ptr<const TRVSong>& song) {
    return std::make_shared<TRVRecommendNode>(song);
}

TRVRecommendNode::TRVRecommendNode(const std::shared_ptr<const TRVSong>& song)
    : song_(song ? song->copy() : TRVSong::songWithTitle("Quillo", "Tervan", std::nullopt)),
      children_(std::make_shared<const TRVRecommendNodeList>()) {}

// The song is duplicated, but the child nodes are shared and keep the parent they had. A node
// whose song is null gets the constructor's default song in its copy.
std::shared_ptr<TRVRecommendNode> TRVRecommendNode::copy() const {
    auto node = nodeWithSong(song());
    node->setChildren(*children());
    node->setParent(parent());
    return node;
}

std::shared_ptr<TRVSong> TRVRecommendNode::song() const {
    std::lock_guard lock(mutex_);
    return song_;
}

void TRVRecommendNode::setSong(const std::shared_ptr<const TRVSong>& song) {
    std::shared_ptr<TRVSong> copied = song ? song->copy() : nullptr;
    std::lock_guard lock(mutex_);
    // The old song ends up in `copied`, which is destroyed after the guard, so its release happens
    // outside the lock.
    song_.swap(copied);
}

std::shared_ptr<TRVRecommendNode> TRVRecommendNode::parent() const {
    std::lock_guard lock(mutex_);
    return parent_.lock();
}

void TRVRecommendNode::setParent(const std::shared_ptr<TRVRecommendNode>& parent) {
    std::lock_guard lock(mutex_);
    parent_ = parent;
}

std::shared_ptr<const TRVRecommendNodeList> TRVRecommendNode::children() const {
    std::lock_guard lock(mutex_);
    return children_;
}

// Null entries are dropped, so code walking the list may dereference each child. Unlike addChild,
// this leaves the parents of the nodes as they are.
void TRVRecommendNode::setChildren(const TRVRecommendNodeList& children) {
    auto list = std::make_shared<TRVRecommendNodeList>();
    std::copy_if(children.begin(), children.end(), std::back_inserter(*list), [](const auto& node) { return node; });
    std::shared_ptr<const TRVRecommendNodeList> stored = std::move(list);
    std::lock_guard lock(mutex_);
    children_.swap(stored);
}

void TRVRecommendNode::addChild(const std::shared_ptr<TRVRecommendNode>& node) {
    if (!node) return;
    {
        std::lock_guard lock(mutex_);
        auto list = std::make_shared<TRVRecommendNodeList>(*children_);
        list->push_back(node);
        children_ = std::move(list);
    }
    // Runs after the lock is released because it takes the child's mutex, which is this same one
    // if a node is added to itself.
    node->setParent(weak_from_this().lock());
}

// Looks at direct children only and compares songs, not node identity.
bool TRVRecommendNode::containsChild(const TRVRecommendNode& node) const {
    const auto wanted = node.song();
    if (!wanted) return false;
    for (const auto& child : *children()) {
        const auto song = child->song();
        if (song && song->isEqualToSong(*wanted)) return true;
    }
    return false;
}

bool TRVRecommendNode::hasChild() const { return !children()->empty(); }

uint32_t TRVRecommendNode::numberOfchildren() const { return static_cast<uint32_t>(children()->size()); }

std::shared_ptr<TRVRecommendNode> TRVRecommendNode::childAtIndex(uint32_t index) const {
    const auto list = children();
    return index < list->size() ? (*list)[index] : nullptr;
}

void TRVRecommendNode::describe() const {
    if (const auto own = song()) own->describe();
    for (const auto& child : *children()) {
        child->describe();
    }
}
