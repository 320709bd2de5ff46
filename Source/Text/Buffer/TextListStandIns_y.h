// What the text list takes from the streams, file-system and XML layers: the
// named-stream store a document carries, the parameter translation of the
// not-parallel loads, and the detection of a document's encoding.
#pragma once

#include "IO/ADS_y.h"
#include "Text/Parameters_y.h"
#include "XML/EncodingDetector_y.h"
