// A user-interface host for tests: records every request and answers with a
// chosen button.
#pragma once

#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

#include "System/UserInterfaceHost_y.h"

// Stands in for the program's user-interface host while it exists: each request is stored in a
// public vector or counter and answered at once from public fields, with no window shown. A test
// sets the answers first, runs the code under test, then reads the records. Requests may come from
// several threads, so the recording methods hold Lock; a test that touches the fields while such
// threads still run must hold it too.
class RecordingUIHost : public IUserInterfaceHost {
 public:
  struct Box {
    String Caption, Instruction, Content;
    std::vector<TyErrorBoxButton> Buttons;
    bool OnMainThread = false;
  };

  struct Question {
    String Text;
    TyMessageBoxKind Kind = TyMessageBoxKind::Confirmation;
    Integer Buttons = 0, Default = 0;
    bool OnMainThread = false;
  };

  // Hosts nest like a stack: each puts back the one it replaced, so they must be destroyed in
  // reverse order of construction.
  RecordingUIHost() { _Previous = SetUserInterfaceHost(this); }
  ~RecordingUIHost() override { SetUserInterfaceHost(_Previous); }

  void MessageBoxOK(StringView Text, TyMessageBoxKind Kind) override {
    std::lock_guard<std::mutex> G(Lock);
    Messages.emplace_back(Text);
    MessageKinds.push_back(Kind);
  }
  Integer ErrorBox(StringView Caption, StringView Instruction, StringView Content,
                   const std::vector<TyErrorBoxButton>& Buttons) override {
    std::lock_guard<std::mutex> G(Lock);
    Boxes.push_back({String(Caption), String(Instruction), String(Content), Buttons, IsProcessMainThread()});
    return Answer;
  }
  Integer MessageBoxQuestion(StringView Text, TyMessageBoxKind Kind, Integer Buttons, Integer Default) override {
    std::lock_guard<std::mutex> G(Lock);
    Questions.push_back({String(Text), Kind, Buttons, Default, IsProcessMainThread()});
    // With QuestionAnswer -1 and Default 2 this returns 2; a QuestionAnswer of 0 is returned as 0,
    // not taken as unset.
    return QuestionAnswer < 0 ? Default : QuestionAnswer;
  }
  bool AskLogin(StringView Domain, String& UserName, String& Password) override {
    std::lock_guard<std::mutex> G(Lock);
    // Recorded before the answer overwrites both strings, so the entry keeps what the caller
    // passed in.
    LoginQuestions.push_back({String(Domain), UserName, Password});
    if (LoginAnswers.empty()) return false;
    UserName = LoginAnswers.front().first;
    Password = LoginAnswers.front().second;
    LoginAnswers.erase(LoginAnswers.begin());
    return true;
  }
  bool OpenURL(StringView URL) override {
    std::lock_guard<std::mutex> G(Lock);
    URLs.emplace_back(URL);
    return true;
  }
  void SetBusyCursor(bool Busy) override {
    std::lock_guard<std::mutex> G(Lock);
    Cursor.push_back(Busy);
    // Pushed under the same lock as Cursor, so equal indexes in the two vectors belong to one
    // call.
    CursorTimes.push_back(std::chrono::steady_clock::now());
  }
  bool RepaintMainForm() override {
    std::lock_guard<std::mutex> G(Lock);
    // A request made without a main form returns false and is not counted.
    if (HasMainForm) ++Repaints;
    return HasMainForm;
  }
  bool IsMainThread() override { return IsProcessMainThread(); }

  std::mutex Lock;
  Integer Answer = 0;
  std::vector<String> Messages;
  std::vector<TyMessageBoxKind> MessageKinds;
  std::vector<Box> Boxes;
  // The answer to questions; below 0 answers each question's default.
  Integer QuestionAnswer = -1;
  std::vector<Question> Questions;
  std::vector<String> URLs;
  // The answers to login questions in turn (user name, password); with none
  // left the question is cancelled. Each question: domain, user, password.
  std::vector<std::pair<String, String>> LoginAnswers;
  struct Login {
    String Domain, UserName, Password;
  };
  std::vector<Login> LoginQuestions;
  std::vector<bool> Cursor;
  std::vector<std::chrono::steady_clock::time_point> CursorTimes;
  bool HasMainForm = false;
  Integer Repaints = 0;

 private:
  IUserInterfaceHost* _Previous = nullptr;
};
