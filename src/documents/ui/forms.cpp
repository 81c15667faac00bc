#include "documents/ui/forms.h"

#include "documents/ui/documentview.h"
#include "platform/ui/documentviewer.h"

namespace DocumentsUi {

void registerForms()
{
    DocumentViewer::install(&DocumentPrint::viewReprint);
}

}
