// The XML node class for scripts: appended to the script class list when the program
// starts, with the path search whose open-array parameter the meta-object cannot express.
// The linker keeps this unit for every program that links the library (CMakeLists.txt).
#include "dklib/edoc/ubl/DkXMLClass.h"
#include "dklib/script/engine/ScriptClassList.h"
#include "dklib/script/engine/ScriptEngine.h"

extern const bool gDkXMLNodeScriptClass;
const bool gDkXMLNodeScriptClass = [] {
  Script::TScriptClassDef D = Script::ScriptClassOf<TDkXMLNode>(QStringLiteral("TDkXMLNode"), QStringLiteral("TComponent"));
  D.Meta = &TDkXMLNode::staticMetaObject;
  D.ExtraMethods.push_back({QStringLiteral("function FindNodeParent(ANodeName: Array of String): TDkXMLNode;"),
                            [](Script::TScriptArgs &A) {
                              QStringList Path;
                              for (const Script::TValue &V : A[0].Items())
                                Path << V.AsString();
                              auto *Node = dynamic_cast<TDkXMLNode *>(A.Self);
                              return Script::TValue(static_cast<TObject *>(Node ? Node->FindNodeParent(Path) : nullptr));
                            }});
  Script::RegisterScriptClass(std::move(D));
  return true;
}();
