/*
 * Provides the base dispatch for script objects and converts a Value between its types. Object's
 * get, set and call handlers all raise the unsupported-member error, so each derived class handles
 * the names it knows and passes the rest down. CallByName routes a call by its call type. The to*
 * converters map each variant alternative, and raise a type-mismatch or overflow error where no
 * mapping applies.
 */
#include "object.h"

#include "runtimeerror.h"

#include <cmath>
#include <limits>

namespace rt {

void raiseUnsupportedMember(std::string_view name)
{
    throw RuntimeError(errnum::UnsupportedMember, "Enlazures",
                       "El objeto no acepta esta propiedad o método: " + std::string(name));
}

Value Object::getProperty(std::string_view name)
{
    // This always throws, so a derived class's unknown name ends here.
    raiseUnsupportedMember(name);
}

void Object::setProperty(std::string_view name, const Value &)
{
    raiseUnsupportedMember(name);
}

Value Object::callMethod(std::string_view name, const std::vector<Value> &)
{
    raiseUnsupportedMember(name);
}

Value CallByName(const ObjectRef &object, std::string_view name, CallType type,
                 const std::vector<Value> &args)
{
    if (!object)
        throw RuntimeError(errnum::ObjectVariableNotSet, "Enlazures",
                           "Variable de objeto o de bloque With no establecida");
    switch (type) {
    case CallType::Get:
        return object->getProperty(name);
    case CallType::Let:
        // A Let needs exactly one argument, the new value; any other count raises error 450.
        if (args.size() != 1)
            throw RuntimeError(
                450, "Enlazures",
                "Número de argumentos incorrecto o asignación de propiedad no válida");
        object->setProperty(name, args.front());
        return {};
    case CallType::Method:
        return object->callMethod(name, args);
    }
    return {};
}

Value Collection::getProperty(std::string_view name)
{
    if (name == "Count")
        return static_cast<std::int32_t>(m_items.size());
    return Object::getProperty(name);
}

Value Collection::callMethod(std::string_view name, const std::vector<Value> &args)
{
    // Item is zero-based and its index goes through toLong. With 3 items, Item(2.5) rounds to 2
    // and returns the last item, while Item(3) raises subscript out of range.
    if (name == "Item" && args.size() == 1) {
        const std::int32_t index = toLong(args.front());
        if (index < 0 || static_cast<std::size_t>(index) >= m_items.size())
            throw RuntimeError(errnum::SubscriptOutOfRange, "Enlazures",
                               "Subíndice fuera del intervalo");
        return m_items[static_cast<std::size_t>(index)];
    }
    return Object::callMethod(name, args);
}

std::string TypeName(const Value &value)
{
    struct Visitor
    {
        std::string operator()(std::monostate) const { return "Empty"; }
        std::string operator()(bool) const { return "Boolean"; }
        std::string operator()(std::int32_t) const { return "Long"; }
        std::string operator()(double) const { return "Double"; }
        std::string operator()(const std::string &) const { return "String"; }
        std::string operator()(const ObjectRef &object) const
        {
            // A null reference reads as "Nothing" rather than as a type name.
            return object ? object->typeName() : "Nothing";
        }
    };
    return std::visit(Visitor{}, value);
}

namespace {
[[noreturn]] void typeMismatch()
{
    throw RuntimeError(errnum::TypeMismatch, "Enlazures", "No coinciden los tipos");
}
} // namespace

std::string toText(const Value &value)
{
    if (auto *text = std::get_if<std::string>(&value))
        return *text;
    if (auto *number = std::get_if<std::int32_t>(&value))
        return std::to_string(*number);
    if (auto *flag = std::get_if<bool>(&value))
        return *flag ? "Verdadero" : "Falso";
    if (auto *real = std::get_if<double>(&value)) {
        // Whole numbers below 1e15 print without decimals: 3.0 gives "3", while 2.5 gives
        // std::to_string's "2.500000".
        if (std::nearbyint(*real) == *real && std::abs(*real) < 1e15)
            return std::to_string(static_cast<long long>(*real));
        return std::to_string(*real);
    }
    if (std::holds_alternative<std::monostate>(value))
        return {};
    typeMismatch();
}

std::int32_t toLong(const Value &value)
{
    if (auto *number = std::get_if<std::int32_t>(&value))
        return *number;
    // True converts to -1, so all of its bits are set.
    if (auto *flag = std::get_if<bool>(&value))
        return *flag ? -1 : 0;
    if (std::holds_alternative<std::monostate>(value))
        return 0;
    double real = 0;
    if (auto *r = std::get_if<double>(&value)) {
        real = *r;
    } else if (auto *text = std::get_if<std::string>(&value)) {
        try {
            std::size_t used = 0;
            // std::stod reads only the leading number and ignores what follows, so "12abc" gives
            // 12. Text with no number, or out of double range, throws and becomes a type mismatch.
            real = std::stod(*text, &used);
        } catch (const std::exception &) {
            typeMismatch();
        }
    } else {
        typeMismatch();
    }
    // Halves round to even under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(real); // banker's rounding, as the runtime converts
    // The check uses the rounded value. For example, 2147483647.4 fits, but 2147483647.5 rounds to
    // 2147483648 and overflows.
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        throw RuntimeError(errnum::Overflow, "Enlazures", "Desbordamiento");
    return static_cast<std::int32_t>(rounded);
}

double toDouble(const Value &value)
{
    if (auto *real = std::get_if<double>(&value))
        return *real;
    // Any non-double goes through toLong and is therefore rounded: the string "2.5" gives 2.0, and
    // True gives -1.0.
    return static_cast<double>(toLong(value));
}

bool toBool(const Value &value)
{
    if (auto *flag = std::get_if<bool>(&value))
        return *flag;
    // Any nonzero value is true. Because strings pass through toLong, the string "0.4" rounds to 0
    // and is false.
    return toDouble(value) != 0.0;
}

ObjectRef toObject(const Value &value)
{
    if (auto *object = std::get_if<ObjectRef>(&value))
        return *object;
    // Only an object reference converts; Empty and every other alternative are a type mismatch.
    typeMismatch();
}

} // namespace rt
