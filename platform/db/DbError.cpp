/*
 * Stores the error number and takes over the description text.
 */
#include "platform/db/DbError.h"

namespace platform::db {

DbException::DbException(int number, std::string description)
    : m_number(number), m_description(std::move(description)) {}

} // namespace platform::db
