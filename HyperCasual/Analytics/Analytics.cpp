/*
 * Takes events from the game into one queue and drains it towards the app-analytics wrapper, both
 * when something is added and on the per-frame update. While no wrapper is attached or it is still
 * initialising, events and user properties are held; after that they leave, properties first.
 * Revenue and purchase reports also go straight to the attribution wrapper, without waiting for
 * the queue.
 */
#include "HyperCasual/Analytics/Analytics.h"

#include "Engine/Core/Log.h"
#include "HyperCasual/Analytics/IFirebaseWrapper.h"
#include "HyperCasual/Analytics/StoreItem.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"
#include "HyperCasual/Text/DecimalText.h"
#include "HyperCasual/Text/Utf16Text.h"

#include <fmt/format.h>

namespace Velkor::HyperCasual {

namespace {
// Never returns an empty optional, so a parameter of type String always has a string value to
// read. A 120-character ASCII text comes back as its first 99 characters.
std::optional<std::string> CutStringValue(const std::optional<std::string>& value) {
    if (!value) {
        return std::string();
    }
    return CutToUtf16Units(*value, Analytics::maxStringUnits);
}
} // namespace

// --- Param ---
// Members are initialised directly: a short name costs a copy per move, and events are made in bulk.

Analytics::Param::Param(ParamType type, std::int64_t value)
    : type_(type), valueType_(ValueType::Int), intValue_(value) {}

Analytics::Param::Param(ParamType type, double value)
    : type_(type), valueType_(ValueType::Float), floatValue_(value) {}

Analytics::Param::Param(ParamType type, const std::optional<std::string>& value)
    : type_(type), valueType_(ValueType::String), stringValue_(CutStringValue(value)) {}

Analytics::Param::Param(std::string customName, std::int64_t value)
    : type_(ParamType::Custom), valueType_(ValueType::Int), customName_(std::move(customName)),
      intValue_(value) {}

Analytics::Param::Param(std::string customName, double value)
    : type_(ParamType::Custom), valueType_(ValueType::Float), customName_(std::move(customName)),
      floatValue_(value) {}

Analytics::Param::Param(std::string customName, const std::optional<std::string>& value)
    : type_(ParamType::Custom), valueType_(ValueType::String), customName_(std::move(customName)),
      stringValue_(CutStringValue(value)) {}

// --- Event ---

Analytics::Event::Event(EventType type, std::optional<std::string>&& customName,
                        std::vector<Param>&& parameters)
    : type_(type), customName_(std::move(customName)), parameters_(std::move(parameters)) {}

Analytics::Event::Event(EventType type, std::vector<Param> parameters)
    : Event(type, std::nullopt, std::move(parameters)) {}

Analytics::Event::Event(std::string customName, std::vector<Param> parameters)
    : Event(EventType::Custom, std::optional<std::string>(std::move(customName)), std::move(parameters)) {}

// --- Analytics ---

Analytics::Analytics(AdjustWrapper& attribution, Engine::Log& log) : adjust_(attribution), log_(log) {}

// Sends nothing itself: what has been queued so far leaves at the next update or the next added
// event.
void Analytics::SetFirebase(IFirebaseWrapper& wrapper) {
    firebase_ = &wrapper;
}

void Analytics::ManualUpdate() {
    TrySend();
}

void Analytics::AddEvent(EventType eventType, std::vector<Param> parameters) {
    AddEvent(eventType, std::optional<std::string>(), std::move(parameters));
}

void Analytics::AddEvent(std::string customEventName, std::vector<Param> parameters) {
    AddEvent(EventType::Custom, std::optional<std::string>(std::move(customEventName)),
             std::move(parameters));
}

// The public overloads meet here. A name is kept only for Custom events, so the other types never
// carry one.
void Analytics::AddEvent(EventType eventType, std::optional<std::string>&& customEventName,
                         std::vector<Param>&& parameters) {
    if (eventType != EventType::Custom) {
        customEventName.reset();
    }
    // Even with the wrapper ready, a new event goes through the back of the queue, so it cannot
    // overtake older ones.
    eventQueue_.push_back(Event(eventType, std::move(customEventName), std::move(parameters)));
    TrySend();
}

void Analytics::AddErrorEvent(const std::optional<std::string>& message) {
    AddEvent(std::string("qv_error"), {Param("arg", message)});
}

// The two receivers get different details: the queued event carries the caller's placement, while
// the attribution wrapper gets the network, the ad unit and the mediation placement. Both get the
// same revenue figure.
void Analytics::AddRevenueEvent(const std::string& userPlacement, double revenue,
                                const std::string& networkName, const std::string& adUnitId,
                                const std::string& maxPlacement) {
    AddEvent(std::string("qv_revenue"), {Param("placement", userPlacement), Param("revenue", revenue)});
    if (AdjustWrapper* wrapper = adjust_.get()) {
        wrapper->SendMaxRevenueEvent(revenue, networkName, adUnitId, maxPlacement);
    }
}

void Analytics::AddPurchaseEvent(const StoreItem& item) {
    // The event's price is converted to a double because a parameter holds only an integer, a
    // double or a string; the attribution wrapper below gets the price in its stored form.
    AddEvent(std::string("qv_purchase"),
             {Param("id", item.id), Param("price", DecimalToDouble(item.localizedPrice)),
              Param("currency", item.currencyCode)});
    if (AdjustWrapper* wrapper = adjust_.get()) {
        wrapper->SendPurchaseEvent(item.localizedPrice, item.currencyCode);
    }
    log_.Info(fmt::format("PurchaseEvent: {} {} {} {}", item.id, item.localizedPrice, item.currencyCode,
                          item.priceString));
}

void Analytics::SetUserProperty(std::vector<std::pair<std::string, std::string>> properties) {
    // A second set that arrives before the first was handed on replaces it whole, without merging
    // keys; one that arrives afterwards is stored but not sent.
    userProperty_.emplace(std::move(properties));
    TrySend();
}

void Analytics::TrySend() {
    if (firebase_ == nullptr || firebase_->Initializing()) {
        return; // holding: everything stays queued
    }
    // Comes before the loop so that the properties are handed on ahead of the events that were
    // waiting with them.
    if (!userPropertySent_ && userProperty_) {
        SendUserProperty();
    }
    while (!eventQueue_.empty()) {
        // The event is moved out before the pop, which destroys the front element, and popped
        // before the send, so the queue is already consistent if the wrapper's call leads to
        // another AddEvent.
        const Event ev = std::move(eventQueue_.front());
        eventQueue_.pop_front();
        SendEvent(ev);
    }
}

// By now the event has left the queue. If the wrapper finished initialising without becoming
// ready, the event is dropped here: three waiting events leave a count of 0 and none is sent, so
// the queue does not grow for the rest of the run.
void Analytics::SendEvent(const Event& ev) {
    if (firebase_->Ready()) {
        firebase_->SendEvent(ev);
    }
}

void Analytics::SendUserProperty() {
    if (firebase_->Ready()) {
        firebase_->SendUserProperty(*userProperty_);
    }
    // Set even when the wrapper was not ready, so the properties get one attempt and are not tried
    // again at every update.
    userPropertySent_ = true;
}

} // namespace Velkor::HyperCasual
