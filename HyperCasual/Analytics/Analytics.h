#pragma once

#include "Engine/Core/Ref.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Log;
}

namespace Velkor::HyperCasual {

class AdjustWrapper;
class IFirebaseWrapper;
struct StoreItem;

// The one sink for the casual-game layer's analytics events. Events wait in a first-in, first-out
// queue until the app-analytics wrapper has finished initialising, then leave in order; one set of
// user properties is handed on once. Ad revenue and purchases also go to the attribution wrapper at
// once. Main thread only.
class Analytics {
public:
    enum class EventType : std::int32_t { AppOpen = 0, LevelStart = 1, LevelEnd = 2, Custom = 3 };
    enum class ParamType : std::int32_t { LevelName = 0, Index = 1, Custom = 2 };
    enum class ValueType : std::int32_t { Int = 0, Float = 1, String = 2 };

    // Longest string value, in UTF-16 units; longer ones are cut without splitting a character.
    static constexpr std::size_t maxStringUnits = 99;

    // One event parameter: how it is named and one value. Immutable.
    class Param {
    public:
        Param(ParamType type, std::int64_t value);
        Param(ParamType type, std::int32_t value) : Param(type, std::int64_t{value}) {}
        Param(ParamType type, double value);
        // An absent value is stored as the empty string.
        Param(ParamType type, const std::optional<std::string>& value);
        Param(std::string customName, std::int64_t value);
        Param(std::string customName, std::int32_t value)
            : Param(std::move(customName), std::int64_t{value}) {}
        Param(std::string customName, double value);
        Param(std::string customName, const std::optional<std::string>& value);

        ParamType Type() const { return type_; }
        ValueType GetValueType() const { return valueType_; }
        const std::optional<std::string>& CustomName() const { return customName_; }
        std::int64_t IntValue() const { return intValue_; }
        double FloatValue() const { return floatValue_; }
        const std::optional<std::string>& StringValue() const { return stringValue_; }

    private:
        ParamType type_;
        ValueType valueType_;
        std::optional<std::string> customName_;
        std::int64_t intValue_ = 0;
        double floatValue_ = 0.0;
        std::optional<std::string> stringValue_;
    };

    // One event: its kind, a name for Custom events, and its parameters in the order they are sent.
    class Event {
    public:
        Event(EventType type, std::vector<Param> parameters);
        Event(std::string customName, std::vector<Param> parameters);

        EventType Type() const { return type_; }
        const std::optional<std::string>& CustomName() const { return customName_; }
        const std::vector<Param>& Parameters() const { return parameters_; }

    private:
        friend class Analytics;
        Event(EventType type, std::optional<std::string>&& customName, std::vector<Param>&& parameters);

        EventType type_;
        std::optional<std::string> customName_;
        std::vector<Param> parameters_;
    };

    // User properties as key/value pairs, set in sequence order.
    class UserProperty {
    public:
        explicit UserProperty(std::vector<std::pair<std::string, std::string>> keyValuePairs)
            : pairs_(std::move(keyValuePairs)) {}
        const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs_; }

    private:
        std::vector<std::pair<std::string, std::string>> pairs_;
    };

    // `adjust` receives revenue and purchases; `log` gets the purchase line. Both must outlive the queue
    // (the attribution wrapper is held weakly: once destroyed, those reports are skipped).
    Analytics(AdjustWrapper& attribution, Engine::Log& log);

    // Attaches the app-analytics wrapper, which must outlive the queue.
    void SetFirebase(IFirebaseWrapper& firebase);

    // The per-frame drive: forwards what can leave.
    void ManualUpdate();

    void AddEvent(EventType eventType, std::vector<Param> parameters);
    void AddEvent(std::string customEventName, std::vector<Param> parameters);
    // "qv_error" with the message as "arg" (an absent one as the empty string).
    void AddErrorEvent(const std::optional<std::string>& message);
    // "qv_revenue" (placement, revenue), and the revenue to the attribution wrapper.
    void AddRevenueEvent(const std::string& userPlacement, double revenue, const std::string& networkName,
                         const std::string& adUnitId, const std::string& maxPlacement);
    // "qv_purchase" (id, price, currency), the purchase to the attribution wrapper, and a log line.
    void AddPurchaseEvent(const StoreItem& item);
    // Stores the user properties (replacing earlier ones) and tries to send; they are handed on at
    // most once in the queue's life.
    void SetUserProperty(std::vector<std::pair<std::string, std::string>> properties);

    std::size_t queuedEventCount() const { return eventQueue_.size(); }

private:
    void AddEvent(EventType eventType, std::optional<std::string>&& customEventName,
                  std::vector<Param>&& parameters);
    void TrySend();
    void SendEvent(const Event& ev);
    void SendUserProperty();

    std::deque<Event> eventQueue_;
    std::optional<UserProperty> userProperty_;
    bool userPropertySent_ = false;
    Engine::Ref<AdjustWrapper> adjust_;
    IFirebaseWrapper* firebase_ = nullptr; // not owned; the system service owns it
    Engine::Log& log_;
};

} // namespace Velkor::HyperCasual
