#pragma once
// The text table: every user-visible text by number (and by name) in the
// current language.
#include <string>

#include "TextSystem_types.h"

namespace QuorvelLib {

class TextManager {
public:
    TextManager();
    virtual Texts& getTexts();
    virtual void setTexts(const Texts& texts);
    virtual const std::string& getLanguage() const;
    virtual void setLanguage(const std::string& name);
    virtual ~TextManager();

    static TextManager* sharedTextManager();

    // Reads one Texts record from the file. A missing or undecodable file
    // leaves the table as it was and answers false.
    bool loadTexts(const std::string& path);
    bool isLangExist(const std::string& name) const;
    bool idExists(int number) const;
    std::string getText(int number) const;
    std::string getTextByName(const std::string& name) const;

private:
    Texts texts;
    std::string language;
};

}  // namespace QuorvelLib
