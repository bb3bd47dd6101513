/*
 * A move-only wrapper for an ODBC handle whose kind is fixed by the template argument, so
 * SQLFreeHandle always receives the matching handle type. A default-constructed or moved-from
 * wrapper holds null and frees nothing.
 */
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <utility>

/// Owns one ODBC handle of the given kind and frees it when it goes.
template<SQLSMALLINT HandleType>
class OdbcHandle
{
public:
    OdbcHandle() = default;
    explicit OdbcHandle(SQLHANDLE handle)
        : m_handle(handle)
    {
    }
    OdbcHandle(const OdbcHandle &) = delete;
    OdbcHandle &operator=(const OdbcHandle &) = delete;
    OdbcHandle(OdbcHandle &&other) noexcept
        : m_handle(std::exchange(other.m_handle, nullptr))
    {
    }
    OdbcHandle &operator=(OdbcHandle &&other) noexcept
    {
        if (this != &other) {
            // Frees the handle held now before taking the other's, so assigning over a live handle
            // releases it.
            reset();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    ~OdbcHandle() { reset(); }

    SQLHANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

    void reset()
    {
        if (m_handle != nullptr)
            SQLFreeHandle(HandleType, std::exchange(m_handle, nullptr));
    }

private:
    SQLHANDLE m_handle = nullptr;
};

using EnvironmentHandle = OdbcHandle<SQL_HANDLE_ENV>;
using ConnectionHandle = OdbcHandle<SQL_HANDLE_DBC>;
using StatementHandle = OdbcHandle<SQL_HANDLE_STMT>;
