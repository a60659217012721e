/*
 * Copies the client state into named byte strings and lists the names whose bytes differ between
 * two copies. StateSnapshot::of sends each row through one Encoder, which picks the encoding from
 * the value's type at compile time and calls itself for the parts of containers. Each value is put
 * and then taken before the next, so a field holds its own bytes alone. The bytes serve for
 * comparison: integers are widened and containers carry no type tags.
 */
#include "app/StateSnapshot.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <vector>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include "core/state/GlobalData.h"
#include "screens/social/ChatManager.h"

namespace kickvale {

namespace {

using Buffer = apache::thrift::transport::TMemoryBuffer;
using Protocol = apache::thrift::protocol::TBinaryProtocolT<Buffer>;

// Chosen unless const T has a write that accepts a TProtocol pointer. The expression in the
// specialisation below is only checked for validity and never run, so its null pointer does no
// harm.
template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(std::declval<const T&>().write(
                       static_cast<apache::thrift::protocol::TProtocol*>(nullptr)))>>
    : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

// Vectors and sets share one encoding. Both have a defined order of elements, so equal contents
// give equal bytes.
template <class T>
struct IsSequence : std::false_type {};
template <class T, class A>
struct IsSequence<std::vector<T, A>> : std::true_type {};
template <class T, class C, class A>
struct IsSequence<std::set<T, C, A>> : std::true_type {};

// Fields of this kind are compared by the address they hold, so a change inside the object does
// not show as a change.
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

// Depends on T so that the static_assert in put fires only for a type that reaches the last
// branch; a plain false could fail to compile for all types.
template <class T>
constexpr bool kNoEncoding = false;

// One field's value in the binary protocol: records as they go over the
// wire, containers as a count and their elements in order.
class Encoder {
public:
    Encoder() : buffer_(std::make_shared<Buffer>()), protocol_(buffer_) {}

    template <class T>
    void put(const T& value) {
        // The order of the branches matters: bool is an integral type too, so it has to be tested
        // before the integers.
        if constexpr (IsRecord<T>::value) {
            value.write(&protocol_);
        } else if constexpr (std::is_same_v<T, std::string>) {
            protocol_.writeString(value);
        } else if constexpr (std::is_same_v<T, bool>) {
            protocol_.writeBool(value);
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            // One 64-bit form serves integers and enums of different widths.
            protocol_.writeI64(static_cast<int64_t>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            protocol_.writeDouble(static_cast<double>(value));
        } else if constexpr (IsMap<T>::value) {
            protocol_.writeI32(static_cast<int32_t>(value.size()));
            for (const auto& [key, item] : value) {
                put(key);
                put(item);
            }
        } else if constexpr (IsSequence<T>::value) {
            // The count marks where a container ends. Without it, {{1},{2,3}} and {{1,2},{3}}
            // would give the same bytes.
            protocol_.writeI32(static_cast<int32_t>(value.size()));
            for (const auto& item : value) put(item);
        } else if constexpr (IsShared<T>::value) {
            // The object held, not its contents: a club is the match's own.
            protocol_.writeI64(static_cast<int64_t>(reinterpret_cast<intptr_t>(value.get())));
        } else if constexpr (std::is_same_v<T, ferv::ChampionFormation>) {
            // The members are listed by hand, so a new member of the type needs its own line here
            // or its changes go unseen.
            put(value.IsLoaded);
            put(value.FormationList);
            put(value.CurrentFormationId);
        } else {
            static_assert(kNoEncoding<T>, "a field of the client state without an encoding");
        }
    }

    std::string take() {
        // The bytes are copied out before the reset empties the buffer for the next value.
        std::string bytes = buffer_->getBufferAsString();
        buffer_->resetBuffer();
        return bytes;
    }

private:
    // Declared before protocol_ because members are initialised in that order and protocol_ is
    // built on this buffer.
    std::shared_ptr<Buffer> buffer_;
    Protocol protocol_;
};

}  // namespace

StateSnapshot StateSnapshot::of(ferv::GlobalData& data, ferv::ChatManager* chat) {
    StateSnapshot snapshot;
    Encoder encoder;
    auto add = [&](const char* name, const auto& value) {
        encoder.put(value);
        snapshot.fields_.emplace_back(name, encoder.take());
    };
// Each row becomes one call: Userbase turns into add("Userbase", data.getUserbase()). The macros
// are undefined again after the list, as they serve this expansion alone.
#define KV_SNAPSHOT_ROW(Type, Name) add(#Name, data.get##Name());
#define KV_SNAPSHOT_TEXT(Name) add(#Name, data.get##Name());
#define KV_SNAPSHOT_VALUE(Type, Name, initial) add(#Name, data.get##Name());
// A link is worked out from the other rows.
#define KV_SNAPSHOT_LINK(Type, Name)
    FERV_GLOBAL_DATA_ROWS(KV_SNAPSHOT_ROW, KV_SNAPSHOT_ROW, KV_SNAPSHOT_TEXT, KV_SNAPSHOT_VALUE,
                          KV_SNAPSHOT_LINK)
#undef KV_SNAPSHOT_ROW
#undef KV_SNAPSHOT_TEXT
#undef KV_SNAPSHOT_VALUE
#undef KV_SNAPSHOT_LINK
    if (chat != nullptr) {
        // changedSince matches fields by name, so these two names must differ from those of the
        // rows.
        add("GlobalMsgList", chat->getGlobalMsgList());
        add("UnionMsgList", chat->getUnionMsgList());
    }
    return snapshot;
}

StateSnapshot StateSnapshot::ofClient() {
    return of(*ferv::GlobalData::sharedGlobalData(), ferv::ChatManager::sharedChatManager());
}

std::vector<std::string> StateSnapshot::changedSince(const StateSnapshot& earlier) const {
    // Points at the strings inside earlier, which stays unchanged during the call, and so spares
    // copying them.
    std::map<std::string, const std::string*> before;
    for (const auto& [name, bytes] : earlier.fields_) before[name] = &bytes;
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : fields_) {
        auto it = before.find(name);
        // A name that earlier lacks counts as changed, but one that only earlier has is not
        // reported. Comparing a copy with chat to one without lists both message lists; the other
        // way round lists neither.
        if (it == before.end() || *it->second != bytes) changed.push_back(name);
    }
    return changed;
}

}  // namespace kickvale
