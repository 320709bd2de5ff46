// Start-up for harnesses whose reader reaches the XML engine: the same
// steps, in the same order, as the program's start-up routine takes for it.
#pragma once

#include "IO/FileSystemShell_y.h"
#include "Platform/XmlEngine/XmlEngine.h"
#include "System/ObjectCrusher_y.h"
#include "System/WorkerPool_y.h"
#include "Text/Encodings_y.h"
#include "XMLProcessor/MSXMLDOM_y.h"

// The worker pool and the crusher, the encodings table, the local file
// systems, then the engine that reads through them and the DOM helper it
// serves.
inline void FuzzStartXMLEngine() {
  StartWorkerPool();
  StartObjectCrusher();
  Encodings();
  RegisterLocalFileSystems();
  RegisterXMLEngine();
  RegisterMSXMLDOMHelper();
}
