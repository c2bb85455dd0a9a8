/*
 * Moves states between two stacks whose newest entry is at the back. After Record(A) and a change
 * to B, Undo(B) returns A and leaves B for Redo.
 */
#include "editor/UndoHistory.h"

void UndoHistory::Push(std::deque<std::string>& stack, std::string state)
{
    stack.push_back(std::move(state));
    while (stack.size() > m_capacity)
        stack.pop_front();
}

void UndoHistory::Record(std::string before)
{
    Push(m_undo, std::move(before));
    m_redo.clear();
}

std::optional<std::string> UndoHistory::Undo(std::string current)
{
    // Returns before touching the other stack, so a failed undo does not store the current state.
    if (m_undo.empty())
        return std::nullopt;
    std::string state = std::move(m_undo.back());
    m_undo.pop_back();
    Push(m_redo, std::move(current));
    return state;
}

std::optional<std::string> UndoHistory::Redo(std::string current)
{
    if (m_redo.empty())
        return std::nullopt;
    std::string state = std::move(m_redo.back());
    m_redo.pop_back();
    Push(m_undo, std::move(current));
    return state;
}

void UndoHistory::Clear()
{
    m_undo.clear();
    m_redo.clear();
}
