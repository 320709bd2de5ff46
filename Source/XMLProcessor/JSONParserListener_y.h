// What the JSON parser reports as it goes. Every location points into the
// scanner and is valid only during the call: a listener copies what it
// keeps.
#pragma once

#include "System/Object_y.h"
#include "XMLProcessor/JSONLocation_y.h"

struct IyJSONParserListener : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A3C95E17-4D2B-4B8E-8F06-1E7D4C9A2B53}");
  virtual void BOF() = 0;
  // EOF is a macro of the C library, hence the underscore.
  virtual void EOF_() = 0;
  // At the opening bracket, before it is consumed: where it begins.
  virtual void StartArray(PyJSONLocation HeadLocation) = 0;
  // At the closing bracket, before it is consumed: just after it.
  virtual void EndArray(PyJSONLocation TailLocation) = 0;
  virtual void StartObject(PyJSONLocation HeadLocation) = 0;
  virtual void EndObject(PyJSONLocation TailLocation) = 0;
  // The current token at the start of a member, before it is tested: the
  // name string of a well-formed member.
  virtual void StartObjectMember(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) = 0;
  // After the name and the colon, before the member's value.
  virtual void EndObjectMember() = 0;
  // At a scalar token, before it is consumed; the text between the two
  // locations is the raw token (strings with their quotes).
  virtual void WriteLiteralFalse(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) = 0;
  virtual void WriteLiteralNull(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) = 0;
  virtual void WriteLiteralTrue(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) = 0;
  virtual void WriteNumber(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) = 0;
  virtual void WriteString(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) = 0;
};
Y_REGISTER_INTERFACE(IyJSONParserListener);

// Ignores every event: the well-formedness check.
class CyJSONParserListenerNIL : public CyObject, public virtual IyJSONParserListener {
 public:
  void BOF() override {}
  void EOF_() override {}
  void StartArray(PyJSONLocation) override {}
  void EndArray(PyJSONLocation) override {}
  void StartObject(PyJSONLocation) override {}
  void EndObject(PyJSONLocation) override {}
  void StartObjectMember(PyJSONLocation, PyJSONLocation) override {}
  void EndObjectMember() override {}
  void WriteLiteralFalse(PyJSONLocation, PyJSONLocation) override {}
  void WriteLiteralNull(PyJSONLocation, PyJSONLocation) override {}
  void WriteLiteralTrue(PyJSONLocation, PyJSONLocation) override {}
  void WriteNumber(PyJSONLocation, PyJSONLocation) override {}
  void WriteString(PyJSONLocation, PyJSONLocation) override {}
};
