#include "video_out_class_desc.h"

#include <new>

#include "resource_ids.h"
#include "resource_text.h"
#include "video_out.h"

VideoOutClassDesc g_videoOutClassDesc;

int VideoOutClassDesc::IsPublic() { return 1; }

void* VideoOutClassDesc::Create(int) { return new (std::nothrow) CVideoOut; }

const char* VideoOutClassDesc::ClassName() { return LoadResourceText(IDS_CLASS_NAME); }

unsigned long VideoOutClassDesc::SuperClassID() { return kBitmapIOSuperClassId; }

ClassId VideoOutClassDesc::ClassID() { return kVideoOutClassId; }

const char* VideoOutClassDesc::Category() { return LoadResourceText(IDS_CATEGORY); }
