/*
 * Defines the exception the runtime throws, made of a number, the source that raised it and a
 * description, together with the error numbers the runtime raises itself. The description also
 * becomes what(), so a handler that only knows std::runtime_error still gets the text.
 */
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

/// The program's run-time error: a number, the source that raised it and a description.
class RuntimeError : public std::runtime_error
{
public:
    // The base is built from description before the member takes it by move, so what() still holds
    // the full text.
    RuntimeError(std::int32_t number, std::string source, std::string description)
        : std::runtime_error(description)
        , m_number(number)
        , m_source(std::move(source))
        , m_description(std::move(description))
    {
    }

    std::int32_t number() const { return m_number; }
    const std::string &source() const { return m_source; }
    const std::string &description() const { return m_description; }

private:
    std::int32_t m_number;
    std::string m_source;
    std::string m_description;
};

/// Error numbers the runtime raises itself.
namespace errnum {
constexpr std::int32_t Overflow = 6;
constexpr std::int32_t SubscriptOutOfRange = 9;
constexpr std::int32_t TypeMismatch = 13;
constexpr std::int32_t InvalidUseOfNull = 94;
constexpr std::int32_t ObjectVariableNotSet = 91;
constexpr std::int32_t UnsupportedMember = 438;
constexpr std::int32_t DataSource = -2147467259; // provider failure (0x80004005)
constexpr std::int32_t OperationNotAllowedWhenClosed = 3704;
constexpr std::int32_t NoCurrentRecord = 3021;
constexpr std::int32_t BadArguments = 3001;
constexpr std::int32_t ItemNotFound = 3265;
constexpr std::int32_t OperationNotAllowedWhenOpen = 3705;
constexpr std::int32_t ConnectionNotUsable = 3709;
} // namespace errnum
