#pragma once
#include <functional>
#include <thread>
#include <vector>

#include "services/AnalyticsSender.h"

namespace Stonemere::Testing {

// Keeps what it is sent; answers the readiness check with `Status`, from a thread of its own
// when `AnswerOnThread` is set (as the real service may).
class FakeAnalyticsSender : public Analytics::AnalyticsSender {
 public:
  explicit FakeAnalyticsSender(int status = 0, bool answerOnThread = false)
      : Status(status), AnswerOnThread(answerOnThread) {}
  ~FakeAnalyticsSender() override {
    if (_answer.joinable()) _answer.join();
  }
  void Send(const Analytics::AnalyticsEvent& event) override { Events.push_back(event); }
  void CheckDependencies(std::function<void(int)> done) override {
    if (AnswerOnThread) _answer = std::thread([done, status = Status] { done(status); });
    else done(Status);
  }
  void WaitForAnswer() {
    if (_answer.joinable()) _answer.join();
  }

  int Status;
  bool AnswerOnThread;
  std::vector<Analytics::AnalyticsEvent> Events;

 private:
  std::thread _answer;
};

}  // namespace Stonemere::Testing
