// Stand-in for the DV software codec libraries "QDVSOFTH.dll" and
// "QDVSOFT.dll". The plug-ins only load one, look up its two entry points and
// free it again; nothing calls them, so each refuses its work. Which entry
// points a build exports is chosen by its .def file.
#include <windows.h>

extern "C" {

int SoftCodecDecodeDV() { return -1; }

int SoftCodecEncodeDV() { return -1; }

}  // extern "C"
