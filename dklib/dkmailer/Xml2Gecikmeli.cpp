/*
 * Takes the place of the libxml2 functions at link time: each definition has the library's C name
 * and signature and hands its arguments unchanged to the function of that name, reached through
 * one shared library object.
 */
#include "dklib/dkmailer/Xml2Gecikmeli.h"

#include "platform/rtl/GecikmeliKutuphane.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>

TGecikmeliKutuphane &Xml2Kutuphanesi() {
  // Built on the first call, not at program start, so even another file's static initializer can
  // use it; C++ constructs it once across threads.
  static TGecikmeliKutuphane K(MISAFIRA_XML2_KUTUPHANESI);
  return K;
}

extern "C" int htmlNodeDump(xmlBufferPtr A1, xmlDocPtr A2, xmlNodePtr A3) {
  return DK_GECIKMELI(Xml2Kutuphanesi(), htmlNodeDump)(A1, A2, A3);
}

extern "C" htmlDocPtr htmlReadMemory(const char *A1, int A2, const char *A3, const char *A4, int A5) {
  return DK_GECIKMELI(Xml2Kutuphanesi(), htmlReadMemory)(A1, A2, A3, A4, A5);
}

// The text stays the buffer's: copy it before xmlBufferFree.
extern "C" const xmlChar *xmlBufferContent(const xmlBuffer *A) {
  return DK_GECIKMELI(Xml2Kutuphanesi(), xmlBufferContent)(A);
}

extern "C" xmlBufferPtr xmlBufferCreate(void) {
  return DK_GECIKMELI(Xml2Kutuphanesi(), xmlBufferCreate)();
}

extern "C" void xmlBufferFree(xmlBufferPtr A) {
  DK_GECIKMELI(Xml2Kutuphanesi(), xmlBufferFree)(A);
}

extern "C" int xmlBufferLength(const xmlBuffer *A) {
  return DK_GECIKMELI(Xml2Kutuphanesi(), xmlBufferLength)(A);
}

extern "C" xmlNodePtr xmlDocGetRootElement(const xmlDoc *A) {
  return DK_GECIKMELI(Xml2Kutuphanesi(), xmlDocGetRootElement)(A);
}

// Frees the whole tree, so nodes got from xmlDocGetRootElement dangle afterwards.
extern "C" void xmlFreeDoc(xmlDocPtr A) {
  DK_GECIKMELI(Xml2Kutuphanesi(), xmlFreeDoc)(A);
}

// The caller owns the returned copy; null means no such attribute.
extern "C" xmlChar *xmlGetProp(const xmlNode *A1, const xmlChar *A2) {
  return DK_GECIKMELI(Xml2Kutuphanesi(), xmlGetProp)(A1, A2);
}

extern "C" xmlAttrPtr xmlSetProp(xmlNodePtr A1, const xmlChar *A2, const xmlChar *A3) {
  return DK_GECIKMELI(Xml2Kutuphanesi(), xmlSetProp)(A1, A2, A3);
}

extern "C" int xmlStrcasecmp(const xmlChar *A1, const xmlChar *A2) {
  return DK_GECIKMELI(Xml2Kutuphanesi(), xmlStrcasecmp)(A1, A2);
}
