// A call message held without its static type, and the codec that makes,
// decodes and encodes one kind of it.
//
// The call manifest keeps one codec per request and per response type, so
// code that only knows a service id (the test servers, the tests) can still
// decode a body into the right record and encode a reply.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

#include "idl/records/Thriftserialize.h"

class CallMessage {
public:
    virtual ~CallMessage() = default;

    // The bare binary-protocol encoding of the record.
    virtual std::string encode() const = 0;
    // Every field with its value, for tests and test servers. It holds the
    // client info (token included), so it never goes to a log.
    virtual std::string describe() const = 0;
    virtual const std::type_info& type() const = 0;

    // The same type and the same bytes on the wire: field by field, except
    // that doubles compare by their bits (a NaN equals itself, -0 is not 0).
    // Compared through the encoding so that the manifest's hundreds of
    // message types do not each compile a deep field-wise comparison.
    bool equals(const CallMessage& other) const {
        return type() == other.type() && encode() == other.encode();
    }

    // The record itself when it is a T, else nullptr.
    template <class T>
    T* as();
    template <class T>
    const T* as() const;
};

template <class T>
class CallMessageOf final : public CallMessage {
public:
    T value;

    std::string encode() const override { return Thriftserialize::serializeBinary(value); }
    std::string describe() const override {
        std::ostringstream out;
        value.printTo(out);
        return out.str();
    }
    const std::type_info& type() const override { return typeid(T); }
};

template <class T>
T* CallMessage::as() {
    return type() == typeid(T) ? &static_cast<CallMessageOf<T>*>(this)->value : nullptr;
}

template <class T>
const T* CallMessage::as() const {
    return type() == typeid(T) ? &static_cast<const CallMessageOf<T>*>(this)->value : nullptr;
}

// Makes and decodes one record type of a call. A default-constructed codec
// stands for "no message" (a service without a call message, or the reply
// that a call does not have).
struct MessageCodec {
    // The call whose namespace declares the type ("callHelp").
    std::string call;
    // The full C++ name ("kickvale::transport::callHelp::Request").
    std::string typeName;
    const std::type_info* type = nullptr;
    // A default-constructed record.
    std::unique_ptr<CallMessage> (*make)() = nullptr;
    // A fresh record decoded through the bounded reader. Throws the Thrift
    // transport or protocol exception of the failed read.
    std::unique_ptr<CallMessage> (*decode)(const uint8_t* bytes, int length) = nullptr;

    bool present() const { return make != nullptr; }
    template <class T>
    bool is() const {
        return type != nullptr && *type == typeid(T);
    }

    // Plain function pointers rather than std::function: the manifest holds
    // some three hundred codecs, and each std::function instantiation costs
    // build time for nothing a pointer cannot do.
    template <class T>
    static MessageCodec of(const char* call, const char* typeName) {
        MessageCodec c;
        c.call = call;
        c.typeName = typeName;
        c.type = &typeid(T);
        c.make = &makeMessage<T>;
        c.decode = &decodeMessage<T>;
        return c;
    }

private:
    template <class T>
    static std::unique_ptr<CallMessage> makeMessage() {
        return std::unique_ptr<CallMessage>(new CallMessageOf<T>());
    }
    template <class T>
    static std::unique_ptr<CallMessage> decodeMessage(const uint8_t* bytes, int length) {
        std::unique_ptr<CallMessageOf<T>> fresh(new CallMessageOf<T>());
        Thriftserialize::deserialize(&fresh->value, bytes, length);
        return std::unique_ptr<CallMessage>(std::move(fresh));
    }
};
