/*
 * Turns a reason into its fixed text and hands out one shared tracer, which is made at the first
 * call.
 */
#include "IO/FileSystemTracer30_y.h"

#include "System/Exceptions_y.h"

String CyFileSystemTracer30::ReasonToText(TyFileSystemTracer30Reason Reason) {
  switch (Reason) {
    case reFileNotFound:
      return u"FILE NOT FOUND";
    case reURLInvalid:
      return u"URL INVALID";
  }
  ShouldNeverHappen();
}

Ref<IyFileSystemTracer30> FileSystemTracer30Instance() {
  static const Ref<IyFileSystemTracer30> Instance = New<CyFileSystemTracer30>();
  return Instance;
}
