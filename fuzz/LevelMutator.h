#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Mutations of a level file that keep it a level: most byte flips break the XML or a name
// the factory looks up, and the input then stops in the parser. These work on the element
// tree instead (an attribute's value changed, an element duplicated, removed or copied into
// another parent, an element of a second level grafted in) and write the tree back.
namespace fuzz
{
// libFuzzer's own byte mutator in the target, a stand-in in tests: mutates `size` bytes at
// `data` in place (at most `maxSize`) and returns the new size.
using ByteMutator = std::function<size_t(uint8_t* data, size_t size, size_t maxSize)>;

class LevelMutator
{
public:
    // Above `softLimit` bytes a mutation removes rather than adds: a level that only grows
    // plays ever slower, and what its many entities reach a small one reaches too.
    LevelMutator(ByteMutator bytes, size_t softLimit);

    // Mutates the level at `data` in place; returns its new size, at most `maxSize`. Input
    // that is not XML, or a tree whose mutation does not fit, gets the byte mutator.
    size_t Mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed) const;

    // Writes into `out` the first level with an element of the second copied into it (over
    // the soft limit, with one of its own removed instead); when either is not XML, a head of
    // the first and a piece of the second. Returns the size written.
    size_t CrossOver(const uint8_t* first, size_t firstSize, const uint8_t* second, size_t secondSize,
                     uint8_t* out, size_t maxOutSize, unsigned seed) const;

private:
    ByteMutator m_bytes;
    size_t m_softLimit;
};
} // namespace fuzz
