#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

// The smallest of a changing set of words, where a word packs a key and a position so that
// it orders the same way (the smaller position on equal keys): every game is one comparison
// of two integers. Leaves are kept in blocks with their smallest word, and a winner tree
// runs over the blocks. A change that neither beats its block's smallest nor removes it
// costs one comparison, and the tree over the blocks is small enough to stay in the
// nearest cache, where a tree over every leaf would miss at each of its lower levels.
class MinTree
{
public:
    static constexpr uint64_t kOut = ~uint64_t{0}; // a leaf not entered

    // The word of `key` (not NaN; -0 counts as +0) at `position`.
    static uint64_t Entry(float key, uint32_t position)
    {
        // Adding +0 turns -0 into +0 and leaves every other key as it is; flipping the bits
        // of negatives (and the sign of the rest) makes the float order the unsigned one.
        uint32_t bits = std::bit_cast<uint32_t>(key + 0.0f);
        bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
        return (uint64_t{bits} << 32) | position;
    }
    static uint32_t PositionOf(uint64_t entry) { return static_cast<uint32_t>(entry); }

    // `entryOf(leaf)` gives every leaf's word.
    template <class EntryOf> void Build(uint32_t count, const EntryOf& entryOf)
    {
        const uint32_t blocks = std::max(1u, (count + kBlock - 1) / kBlock);
        m_blockLeaves = std::bit_ceil(blocks);
        m_words.assign(size_t{blocks} * kBlock, kOut);
        for (uint32_t leaf = 0; leaf < count; ++leaf)
            m_words[leaf] = entryOf(leaf);
        m_nodes.assign(2 * size_t{m_blockLeaves}, kOut);
        for (uint32_t block = 0; block < blocks; ++block)
            m_nodes[m_blockLeaves + block] = BlockMin(block);
        for (uint32_t node = m_blockLeaves - 1; node >= 1; --node)
            m_nodes[node] = std::min(m_nodes[2 * node], m_nodes[2 * node + 1]);
    }

    // The winning word; kOut when no leaf is entered.
    uint64_t Winner() const { return m_nodes.size() > 1 ? m_nodes[1] : kOut; }

    void Set(uint32_t leaf, uint64_t entry)
    {
        const uint64_t old = m_words[leaf];
        m_words[leaf] = entry;
        const uint32_t block = leaf / kBlock;
        const uint64_t smallest = m_nodes[m_blockLeaves + block];
        // Words are unique but for kOut: the old one was the block's smallest only if equal.
        if (entry < smallest)
            LowerBlock(block, entry);
        else if (old == smallest && entry != old)
            SetBlock(block, BlockMin(block));
    }

private:
    static constexpr uint32_t kBlock = 16;

    uint64_t BlockMin(uint32_t block) const
    {
        // Four chains of comparisons instead of one.
        const uint64_t* words = &m_words[size_t{block} * kBlock];
        uint64_t a = words[0], b = words[1], c = words[2], d = words[3];
        for (uint32_t j = 4; j < kBlock; j += 4)
        {
            a = std::min(a, words[j]);
            b = std::min(b, words[j + 1]);
            c = std::min(c, words[j + 2]);
            d = std::min(d, words[j + 3]);
        }
        return std::min(std::min(a, b), std::min(c, d));
    }

    // A block's smallest word fell to `entry`: each node above takes it while it is smaller,
    // without a look at the other children.
    void LowerBlock(uint32_t block, uint64_t entry)
    {
        uint32_t node = m_blockLeaves + block;
        m_nodes[node] = entry;
        for (node /= 2; node >= 1 && entry < m_nodes[node]; node /= 2)
            m_nodes[node] = entry;
    }

    void SetBlock(uint32_t block, uint64_t entry)
    {
        uint32_t node = m_blockLeaves + block;
        m_nodes[node] = entry;
        for (; node > 1; node /= 2)
        {
            entry = std::min(entry, m_nodes[node ^ 1]);
            // The same word as before: nothing above can change.
            if (m_nodes[node / 2] == entry)
                return;
            m_nodes[node / 2] = entry;
        }
    }

    std::vector<uint64_t> m_words; // by leaf, in blocks of kBlock
    std::vector<uint64_t> m_nodes; // over the blocks, heap order: node n holds the smaller of 2n and 2n + 1
    uint32_t m_blockLeaves = 1;
};
