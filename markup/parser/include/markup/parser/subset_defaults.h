// The attribute defaults a document's internal subset declares
// (`<!ATTLIST rect fill CDATA "red">`, `#FIXED` ones alike), which an XML
// processor gives each element that omits the attribute (XML 1.0, 3.3.2).
// The first declaration of an attribute of an element binds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "markup/name_table.h"

namespace markup::detail {

class SubsetDefaults {
  public:
    struct Default {
        std::string attribute;
        // The literal as written, its references not yet expanded.
        std::string value;
        // CDATA: the value's spaces stay as they are; other types have
        // theirs collapsed once the references are expanded.
        bool cdata = true;
    };

    void Clear() {
        defaults_.clear();
        declared_.clear();
    }
    // Reads attribute-list declarations ("<!ATTLIST ...>", each whole).
    void Declare(const std::vector<std::string>& lists);
    bool Empty() const { return defaults_.empty(); }
    // The defaults of an element by its name as written; null for none.
    const std::vector<Default>* For(std::string_view element) const;

    // A non-CDATA value's spaces collapsed, leading and trailing ones gone.
    static void CollapseSpaces(std::string& value);

  private:
    void DeclareList(std::string_view declaration);

    NameMap<std::vector<Default>> defaults_;
    // Each element's attributes declared so far, as "element attribute":
    // an element of many declared attributes finds each at once.
    NameSet declared_;
};

}  // namespace markup::detail
