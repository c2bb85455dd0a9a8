/*
 * Appends to and removes from the step's contact table. Forgetting a body only queues it; the
 * queued bodies' records go together before the next read or append.
 */
#include "physics/Contact.h"

#include <algorithm>

Contact* ContactTable::Append()
{
    // Done first because it lowers m_count, which may free room under the limit.
    RemoveForgotten();
    ++m_version;
    if (m_count >= m_limit)
    {
        ++m_dropped;
        return nullptr;
    }
    // Doubles, 1024 to 2048 for instance, but stops at m_limit. Resizing may move the records, so
    // pointers from earlier appends do not survive it.
    if (m_count == m_records.size())
        m_records.resize(std::min(m_records.size() * 2, m_limit));
    Contact& record = m_records[m_count++];
    record = Contact{};
    return &record;
}

void ContactTable::Forget(const RigidBody* body)
{
    ++m_version;
    m_forgotten.Add(body);
}

void ContactTable::RemoveForgottenNow() const
{
    m_forgotten.Apply(
        [this](auto isForgotten)
        {
            const auto kept =
                std::remove_if(m_records.begin(), m_records.begin() + m_count,
                               [&isForgotten](const Contact& contact)
                               { return isForgotten(contact.first) || isForgotten(contact.second); });
            m_count = static_cast<uint32_t>(kept - m_records.begin());
        });
    m_forgotten.Clear();
}
