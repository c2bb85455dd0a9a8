#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

// Undo and redo of level states. Each state is the whole level as written to a file,
// so every kind of change (moves, added or removed entities, edited fields, new
// parents) is undone the same way. The oldest states go once the capacity is reached.
class UndoHistory
{
public:
    static constexpr size_t kDefaultCapacity = 128;

    explicit UndoHistory(size_t capacity = kDefaultCapacity) : m_capacity(capacity) {}

    // `before` is the state a change has just left; any redo states are dropped.
    void Record(std::string before);
    // The state to go back to, with `current` kept for Redo; nothing when there is none.
    std::optional<std::string> Undo(std::string current);
    std::optional<std::string> Redo(std::string current);
    void Clear();

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    size_t UndoCount() const { return m_undo.size(); }
    size_t RedoCount() const { return m_redo.size(); }

private:
    void Push(std::deque<std::string>& stack, std::string state);

    size_t m_capacity;
    std::deque<std::string> m_undo;
    std::deque<std::string> m_redo;
};
