#pragma once
// A vertical list of titled groups: an optional header row, then the group's
// rows; a group can be scrolled to by name.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quorvel/lists/ListLoaderBase.h"
#include "quorvel/lists/ZelkVScrollable.h"

namespace QuorvelLib {

// The rows of one group, in order, with its name and optional header row.
class ItemGroup : public std::vector<ZelkItemDataPtr> {
public:
    virtual const std::string& getName() const { return name; }
    virtual void setName(const std::string& v) { name = v; }
    virtual ZelkItemDataPtr getGroupHeaderData() const { return header; }
    virtual void setGroupHeaderData(const ZelkItemDataPtr& v) { header = v; }
    virtual ~ItemGroup() = default;

protected:
    std::string name;
    ZelkItemDataPtr header;
};

typedef std::shared_ptr<ItemGroup> ItemGroupPtr;
typedef std::shared_ptr<std::vector<ItemGroupPtr>> ItemGroupsPtr;

class ZelkGroupList : public ZelkVScrollable {
public:
    static ZelkGroupList* create();

    virtual float getGroupInterval() const { return GroupInterval; }
    virtual void setGroupInterval(float v) { GroupInterval = v; }
    virtual float getItemInterval() const { return ItemInterval; }
    virtual void setItemInterval(float v) { ItemInterval = v; }
    virtual ItemGroupsPtr getItemGroupsPtr() const { return groups; }
    virtual void setItemGroupsPtr(const ItemGroupsPtr& v) { groups = v; }
    virtual void clear();

    void computePositions() override;
    // Rows come through the groups here; the plain merge does nothing.
    void refreshItems(std::vector<ZelkItemDataPtr>& rows, bool front) override;
    // Stores the groups and adds every header and row as new, then flushes.
    void addItems(const ItemGroupsPtr& newGroups);
    // Merges the rows of the groups (not their headers) into the list by id.
    // The stored groups stay the ones that lay the list out.
    void refreshItems(const ItemGroupsPtr& newGroups, bool front);
    // Brings a group's header to the top; nothing for a name never placed.
    void scroll2Group(const char* groupName);
    void scroll2GroupNoAnim(const char* groupName);

    // The header tops of the last layouts, by group name.
    const std::map<std::string, float>& getGroupTops() const { return groupTops; }

protected:
    ZelkGroupList() = default;
    bool groupTarget(const char* groupName, float& target) const;

    float GroupInterval = 0.f;
    float ItemInterval = 0.f;
    ItemGroupsPtr groups = std::make_shared<std::vector<ItemGroupPtr>>();
    std::map<std::string, float> groupTops;
};

class ZelkGroupListLoader : public ListLoaderBase {
public:
    static ZelkGroupListLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
