/*
 * Implements the storage and lookups of the JSON value. type_ says which union member is alive, so
 * texts and containers are constructed and destroyed by hand in step with it. Const reads that
 * miss return references to the shared empty values below, while the non-const toArray() and
 * toObject() first turn the value into a container, which append() and set() rely on.
 */
#include "utils/json/json.h"

#include <new>

namespace kelo {

namespace {
const QString kEmptyString;
const Json::Array kEmptyArray;
const Json::Object kEmptyObject;
const Json kNull;
}  // namespace

Json::Json(Number n) : type_(n.isInt() ? Type::Int : Type::Real) {
    if (n.isInt())
        i_ = n.toInt();
    else
        d_ = n.toReal();
}

Json::Json(const char* s) : type_(Type::String) {
    new (&s_) QString(QString::fromUtf8(s));
}

Json::Json(const char16_t* s) : type_(Type::String) {
    new (&s_) QString(QString::fromUtf16(s));
}

Json::Json(const Json& other) : type_(other.type_) {
    copyFrom(other);
}

Json& Json::operator=(const Json& other) {
    if (this != &other) {
        // The full copy comes first: other may sit inside this value, and a copy that throws
        // leaves this value as it was.
        Json copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void Json::destroy() noexcept {
    switch (type_) {
    case Type::String: s_.~QString(); break;
    case Type::Array: a_.~Array(); break;
    case Type::Object: o_.~Object(); break;
    default: break;
    }
    // Ends as a valid null, so a later destructor or assignment finds nothing to release.
    type_ = Type::Null;
    i_ = 0;
}

// Constructs into raw union storage, so no text or container may be alive there when this is
// called.
void Json::copyFrom(const Json& o) {
    // type_ is already o.type_
    switch (o.type_) {
    case Type::Null: i_ = 0; break;
    case Type::Bool: b_ = o.b_; break;
    case Type::Int: i_ = o.i_; break;
    case Type::Real: d_ = o.d_; break;
    case Type::String: new (&s_) QString(o.s_); break;
    case Type::Array: new (&a_) Array(o.a_); break;
    case Type::Object: new (&o_) Object(o.o_); break;
    }
}

Json Json::object(std::initializer_list<Member> members) {
    Json j{Object{}};
    // Going through set() folds repeated keys: a=1, b=2, a=3 gives a=3, b=2.
    for (const Member& m : members) j.set(m.first, m.second);
    return j;
}

Json Json::array(std::initializer_list<Json> items) {
    return Json(Array(items));
}

const QString& Json::toString() const {
    return type_ == Type::String ? s_ : kEmptyString;
}

const Json::Array& Json::toArray() const {
    return type_ == Type::Array ? a_ : kEmptyArray;
}

Json::Array& Json::toArray() {
    // Whatever the value held before, a text for example, is discarded here.
    if (type_ != Type::Array) *this = Json(Array{});
    return a_;
}

const Json::Object& Json::toObject() const {
    return type_ == Type::Object ? o_ : kEmptyObject;
}

Json::Object& Json::toObject() {
    if (type_ != Type::Object) *this = Json(Object{});
    return o_;
}

qsizetype Json::size() const {
    if (type_ == Type::Array) return qsizetype(a_.size());
    if (type_ == Type::Object) return qsizetype(o_.size());
    return 0;
}

// A linear scan that gives the first match. The pointer refers into the object's vector, so adding
// or removing members can invalidate it.
const Json* Json::find(QStringView key) const {
    if (type_ != Type::Object) return nullptr;
    for (const Member& m : o_)
        if (m.first.size() == key.size() && QStringView(m.first) == key) return &m.second;
    return nullptr;
}

Json* Json::find(QStringView key) {
    return const_cast<Json*>(std::as_const(*this).find(key));
}

const Json& Json::operator[](QStringView key) const {
    const Json* v = find(key);
    return v ? *v : kNull;
}

const Json& Json::at(qsizetype index) const {
    // Negative indexes must be refused before the cast to size_t, which would turn -1 into a huge
    // index.
    if (type_ != Type::Array || index < 0 || index >= qsizetype(a_.size())) return kNull;
    return a_[size_t(index)];
}

void Json::set(const QString& key, Json value) {
    if (Json* v = find(key)) {
        *v = std::move(value);
        return;
    }
    // find() also gives nullptr for a non-object, which toObject() replaces with an empty object
    // before the member is added.
    toObject().emplace_back(key, std::move(value));
}

bool Json::remove(QStringView key) {
    if (type_ != Type::Object) return false;
    for (auto it = o_.begin(); it != o_.end(); ++it) {
        if (QStringView(it->first) == key) {
            // Erasing shifts the later members down, so their order is kept.
            o_.erase(it);
            return true;
        }
    }
    return false;
}

void Json::append(Json value) {
    toArray().push_back(std::move(value));
}

bool Json::operator==(const Json& other) const {
    if (type_ != other.type_) return false;
    switch (type_) {
    case Type::Null: return true;
    case Type::Bool: return b_ == other.b_;
    case Type::Int: return i_ == other.i_;
    // Compared as doubles, so a NaN is unequal even to itself, and so is a container holding one.
    case Type::Real: return d_ == other.d_;
    case Type::String: return s_ == other.s_;
    case Type::Array: return a_ == other.a_;
    case Type::Object: return o_ == other.o_;
    }
    return false;
}

const char* Json::typeName(Type t) {
    switch (t) {
    case Type::Null: return "null";
    case Type::Bool: return "bool";
    case Type::Int: return "int";
    case Type::Real: return "double";
    case Type::String: return "String";
    case Type::Array: return "List";
    case Type::Object: return "Map";
    }
    return "?";
}

}  // namespace kelo
