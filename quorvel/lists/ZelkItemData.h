#pragma once
// Placeholder for the list row type until the row data lands: only what the
// typed values need (a default-constructible, copy-assignable row with an id).
namespace QuorvelLib {

class ZelkItemData {
 public:
  virtual ~ZelkItemData() {}
  int getGUID() const { return GUID; }
  void setGUID(int guid) { GUID = guid; }

 private:
  int GUID = -1;
};

}  // namespace QuorvelLib
