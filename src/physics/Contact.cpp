#include "physics/Contact.h"

#include <algorithm>

Contact* ContactTable::Append()
{
    RemoveForgotten();
    ++m_version;
    if (m_count >= m_limit)
    {
        ++m_dropped;
        return nullptr;
    }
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
    const auto valid = m_records.begin() + m_count;
    const auto kept =
        std::remove_if(m_records.begin(), valid,
                       [this](const Contact& contact) {
                           return m_forgotten.Contains(contact.first) || m_forgotten.Contains(contact.second);
                       });
    m_count = static_cast<uint32_t>(kept - m_records.begin());
    m_forgotten.Clear();
}
