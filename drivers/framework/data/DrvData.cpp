#include "drivers/framework/data/DrvData.h"

namespace {
IDrvDataCodec* g_codec = nullptr;
}

void SetDrvDataCodec(IDrvDataCodec* codec) { g_codec = codec; }
IDrvDataCodec* GetDrvDataCodec() { return g_codec; }
