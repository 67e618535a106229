#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "services/AnalyticsSender.h"
#include "services/EventRecord.h"

namespace Stonemere::Analytics {

// Turns event records into analytics events and hands them to the senders. One lives for the
// whole run: the application adds it, with its senders and the device's id, before the first
// scene; it survives scene loads, and a later one destroys its own object. Events stay off
// until every sender has said it can deliver (that answer may come on another thread and only
// sets a flag); a sender that cannot is logged once and the events stay off for the run. Each
// frame it pumps its senders.
class TrackerController : public Component {
 public:
  // The registered one; null before it woke or after it went (a lookup never makes one).
  static TrackerController* Instance() { return _instance; }

  // Set by the maker before the object wakes.
  std::vector<AnalyticsSender*> Senders;
  std::string UserId;  // the device's unique identifier

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool AnalyticsIsReady() const { return _readiness && _readiness->Ready.load(); }

  // Sends the record's name (its first field) with every other field that has a text other
  // than "NONE", in the record's order; nothing before the senders are ready.
  template <class Record>
  void LogEvent(const Record& record) {
    LogFields(record.Fields());
  }
  void LogFields(const EventFields& fields);
  // An event without parameters, sent whether or not the senders said they are ready.
  void LogEventML(const std::string& eventName);
  // An event built by its caller (the adverts' revenue events), sent as it is whether or not
  // the senders said they are ready.
  void SendEvent(const std::string& eventName, std::vector<std::pair<std::string, std::string>> parameters);
  // Sets the user property named by the record's first field to its second field's text.
  template <class Record>
  void SetUserProperties(const Record& record) {
    SetUserProperty(record.Fields());
  }

 private:
  // Shared with the senders' answers, which may arrive on another thread after this is gone.
  struct Readiness {
    std::atomic<int> Pending{0};
    std::atomic<int> Failure{0};
    std::atomic<bool> Ready{false};
  };

  void SetUserProperty(const EventFields& fields);
  void Deliver(AnalyticsEvent event) const;

  static inline TrackerController* _instance = nullptr;
  static inline const std::string _null = "NONE";

  std::shared_ptr<Readiness> _readiness;
  bool _failureLogged = false;
  std::vector<std::string> _parameterName;
  std::vector<std::string> _parameterValue;
};

}  // namespace Stonemere::Analytics
