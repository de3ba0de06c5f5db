#pragma once
#include <vector>

#include "core/uDynaFunctions.h"

class TLXElement;

inline constexpr uint32_t LookupTableKind = 18;

// What publishing needs of a lookup-table instrument (kind 18). The
// instrument class derives from TLXElement and from this; its constructor
// sets FunctionDef.OwnerCallback to its lookup.
class TLUTFunctionOwner {
 public:
  virtual ~TLUTFunctionOwner() = default;
  // Loads and checks the table and builds its index; sets TableValid.
  virtual void PrepareLUT() = 0;
  bool TableValid = false;
  TDynaFunctionDefins FunctionDef;
};

// Decides at every compile which lookup tables are published. No instances;
// the two lists are filled during Rebuild only.
class TDynaFunctionManager {
 public:
  TDynaFunctionManager() = delete;

  struct TTable {
    TLXElement* Element;
    TLUTFunctionOwner* Owner;
  };
  static std::vector<TTable> Candidates;  // names unique so far
  static std::vector<TTable> Collisions;  // names that collide

  // Empties the two lists.
  static void Init();
  // Prepares every enabled table of every sheet and publishes those whose
  // table is valid and whose name is unique among them (A-Z folded, as the
  // lexer compares names, after the cut to MaxDynaFunctionName characters). Tables
  // of colliding names are not published and get DefValid false; a name the
  // lexer could never match (empty, or beginning with a blank) is not
  // published either and gets DefValid false. GUI thread, not connected.
  static void Rebuild();

 private:
  static void Register(const TTable& Table);
  static void Publish();
};
