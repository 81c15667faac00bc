/*
 * Connects the account windows to the rest of the program. registerForms installs handlers for the
 * requests defined in Openers, so that other modules can ask for an account window or a saved
 * document without including these headers, and adds the window classes to the form registry. The
 * handlers translate a request where the window uses a type of its own.
 */
#include "accounts/ui/forms.h"

#include "accounts/ui/documentview.h"
#include "accounts/ui/ghszhgl.h"
#include "accounts/ui/pfzw.h"
#include "accounts/ui/wlzwghs.h"
#include "accounts/ui/wlzwghs_dele.h"
#include "accounts/ui/wlzwkh_dele.h"
#include "accounts/ui/wlzwghs_fukuan.h"
#include "accounts/ui/wlzwghs_ghsgh.h"
#include "accounts/ui/wlzwkh.h"
#include "accounts/ui/wlzwkh_cx.h"
#include "accounts/ui/wlzwkh_sk.h"
#include "documents/ui/openers.h"
#include "ui/formregistry.h"

namespace AccountsUi {
namespace {
// Maps the start page of the request to the window's mode; a start other than Documents or
// Receipts becomes None. The key is trimmed, so blanks around it don't reach the window.
void openCustomerAccounts(QWidget *parent, const Openers::CustomerAccounts &request)
{
    TF_WlzwKh::Request r;
    r.mode = request.start == Openers::CustomerAccounts::Start::Documents  ? TF_WlzwKh::Request::Documents
             : request.start == Openers::CustomerAccounts::Start::Receipts ? TF_WlzwKh::Request::Receipts
                                                                           : TF_WlzwKh::Request::None;
    r.customerKey = request.key.trimmed();
    r.intoOpenReturn = request.intoOpenReturn;
    TF_WlzwKh::open(parent, r);
}
}

void registerForms()
{
    Openers::installSupplierAccounts([](QWidget *parent, const Openers::SupplierAccounts &request) {
        TF_WlzwGhs::open(parent, request);
    });
    Openers::installCustomerAccounts(&openCustomerAccounts);
    // Goes through viewReprint, not view, because a request may name kinds of document that view
    // does not preview.
    Openers::installSavedDocument([](QWidget *parent, const Openers::SavedDocument &request) {
        DocumentPrint::viewReprint(parent, request.number);
    });
    Forms::add<TF_WlzwGhs>();
    Forms::add<TF_GhsZhgl>();
    Forms::add<TF_WlzwGhs_GhsGh>();
    Forms::add<TF_WlzwGhs_Dele>();
    Forms::add<TF_Wlzwkh_Dele>();
    Forms::add<TF_WlzwGhs_FK1>();
    Forms::add<TF_WlzwGhs_FuKuan>();
    Forms::add<TF_Pfzw>();
    Forms::add<TF_WlzwGhs_Fukuan_Chae>();
    Forms::add<TF_Wlzwghs_Fukuan_Chae2>();
    Forms::add<TF_WlzwKh>();
    Forms::add<TF_WlzwKh_Cx>();
    Forms::add<TF_Wlzwkh_Skfs>();
    Forms::add<TF_WlzwKh_SK>();
    Forms::add<TF_Wlzwkh_Sk_Chae2>();
    Forms::add<TF_WlzwKh_Sk_Chae>();
}

}
