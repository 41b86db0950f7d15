#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class TRVSong;
class TRVRecommendNode;

using TRVRecommendNodeList = std::vector<std::shared_ptr<TRVRecommendNode>>;

// A node of the recommendation tree: its own song, a back reference to its parent that keeps
// nothing alive, and the children it owns in insertion order. Always held by std::shared_ptr.
// The song and children accessors are atomic; the children list is replaced, never changed in
// place, so a list returned by children() stays as it was.
class TRVRecommendNode : public std::enable_shared_from_this<TRVRecommendNode> {
public:
    // A node holding a copy of the song, or the song "Quillo" by "Tervan" when none is given;
    // no parent, no children.
    static std::shared_ptr<TRVRecommendNode> nodeWithSong(const std::shared_ptr<const TRVSong>& song);
    explicit TRVRecommendNode(const std::shared_ptr<const TRVSong>& song);
    TRVRecommendNode(const TRVRecommendNode&) = delete;
    TRVRecommendNode& operator=(const TRVRecommendNode&) = delete;

    // A new node with a copy of the song, a list of its own holding the same children, and the
    // same parent. The children keep naming this node as their parent.
    std::shared_ptr<TRVRecommendNode> copy() const;

    // The stored song itself: changing it changes the node's song.
    std::shared_ptr<TRVSong> song() const;
    // Stores a copy of the song.
    void setSong(const std::shared_ptr<const TRVSong>& song);
    // The parent while it lives, else none.
    std::shared_ptr<TRVRecommendNode> parent() const;
    void setParent(const std::shared_ptr<TRVRecommendNode>& parent);
    // The stored list of children, never null.
    std::shared_ptr<const TRVRecommendNodeList> children() const;
    // Stores a list of its own holding the same nodes (null entries dropped).
    void setChildren(const TRVRecommendNodeList& children);

    // Appends the node to the children (duplicates included) and makes this node its parent;
    // a null node is not added.
    void addChild(const std::shared_ptr<TRVRecommendNode>& node);
    // Whether some child's song, asked first to last, isEqualToSong the node's song.
    bool containsChild(const TRVRecommendNode& node) const;
    bool hasChild() const;
    uint32_t numberOfchildren() const;
    // The child at the index, or none when the index is not below numberOfchildren().
    std::shared_ptr<TRVRecommendNode> childAtIndex(uint32_t index) const;
    // Logs this node's song, then each child's subtree in order (depth first).
    void describe() const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<TRVSong> song_;
    std::weak_ptr<TRVRecommendNode> parent_;
    std::shared_ptr<const TRVRecommendNodeList> children_;
};
