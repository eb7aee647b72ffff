// The variable table: named values in creation order. A variable's position is also its
// line in the Variables pane. Updates match names exactly; lookups follow the Case option.
#include "engine/variables.h"

#include <cstring>
#include <new>

#include "engine/front_end.h"
#include "engine/reports.h"
#include "platform/core/strings.h"

namespace {

struct VarNode {
    double value;
    char* name;
    VarNode* next = nullptr;

    VarNode(const char* text, double initial) : value(initial), name(new (std::nothrow) char[std::strlen(text) + 1])
    {
        if (name)
            std::strcpy(name, text);
    }
    ~VarNode() { delete[] name; }
    VarNode(const VarNode&) = delete;
    VarNode& operator=(const VarNode&) = delete;
};

VarNode* VarList = nullptr;

// lstrcmp finds two names equal, with the first bytes compared here before it is called:
// most nodes of a walk differ there.
bool SameName(const char* name, const VarNode* node)
{
    return name[0] == node->name[0] && lstrcmp(name, node->name) == 0;
}

} // namespace

int16_t SetVariable(const char* name, double value)
{
    int16_t position = 0;
    VarNode** link = &VarList;
    for (; *link; link = &(*link)->next, ++position) {
        if (SameName(name, *link)) {
            (*link)->value = value;
            return position;
        }
    }
    // The limit is compared as a signed 16-bit number, as the option word holds it.
    if (position > static_cast<int16_t>(Settings.MaxVar))
        return VariableRefused;
    VarNode* node = new (std::nothrow) VarNode(name, value);
    if (!node)
        return VariableRefused;
    if (!node->name) {
        delete node;
        return VariableRefused;
    }
    *link = node;
    return VariableAppended;
}

double GetVariable(const char* name)
{
    if (Settings.Case) {
        for (VarNode* node = VarList; node; node = node->next)
            if (SameName(name, node))
                return node->value;
    } else {
        for (VarNode* node = VarList; node; node = node->next)
            if (lstrcmpi(name, node->name) == 0)
                return node->value;
    }
    ReportError(UndefinedVariableError);
}

void ClearVariables()
{
    while (VarList) {
        VarNode* next = VarList->next;
        delete VarList;
        VarList = next;
    }
}
