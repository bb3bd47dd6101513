#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Late-bound objects: any window or control can be asked for a member by its name at run time,
// the way the event source reads a window's `hWnd` and `Controls`.
namespace rt {

class Object;
using ObjectRef = std::shared_ptr<Object>;

/// A late-bound value: empty, a flag, a 32-bit number, a floating number, text or an object.
using Value = std::variant<std::monostate, bool, std::int32_t, double, std::string, ObjectRef>;

class Object : public std::enable_shared_from_this<Object>
{
public:
    virtual ~Object() = default;

    /// The type name of the object: a form's name for a form, the control type for a control.
    virtual std::string typeName() const = 0;
    /// A missing member raises the run-time error for an unsupported property or method.
    virtual Value getProperty(std::string_view name);
    virtual void setProperty(std::string_view name, const Value &value);
    virtual Value callMethod(std::string_view name, const std::vector<Value> &args);
};

enum class CallType { Get, Let, Method };

/// Reads, writes or calls the member `name` of `object`; a null object raises error 91.
Value CallByName(const ObjectRef &object, std::string_view name, CallType type,
                 const std::vector<Value> &args = {});

/// An ordered collection of objects, 0-based, with `Count` and `Item(i)` members.
class Collection : public Object
{
public:
    Collection() = default;
    explicit Collection(std::vector<ObjectRef> items)
        : m_items(std::move(items))
    {
    }

    std::string typeName() const override { return "Collection"; }
    Value getProperty(std::string_view name) override;
    Value callMethod(std::string_view name, const std::vector<Value> &args) override;

    const std::vector<ObjectRef> &items() const { return m_items; }
    void add(ObjectRef item) { m_items.push_back(std::move(item)); }

private:
    std::vector<ObjectRef> m_items;
};

[[noreturn]] void raiseUnsupportedMember(std::string_view name);

/// The type name of a value as the runtime reports it ("Nothing", "String", "Long", ...).
std::string TypeName(const Value &value);

std::string toText(const Value &value);
std::int32_t toLong(const Value &value);
double toDouble(const Value &value);
bool toBool(const Value &value);
ObjectRef toObject(const Value &value);

} // namespace rt
