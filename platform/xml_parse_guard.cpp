/*
 * Puts a ParseGuard in the path of libxml2's SAX2 events. The entity and element handlers consult
 * or inform the guard and leave the real work to the stock xmlSAX2 functions, which build the
 * tree; an event the guard refuses stops the parser. They find the guard through a thread-local
 * pointer that GuardScope sets, so a parse is bounded only inside the scope and on its thread.
 */
#include "xml_parse_guard.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>

namespace platform {
namespace {

// libxml2 runs nested parser contexts for entity content with the same
// handlers, so the guard of the running load is found through the thread.
thread_local ParseGuard* t_guard = nullptr;

xmlEntityPtr GuardedGetEntity(void* ctx, const xmlChar* name) {
    xmlEntityPtr entity = xmlSAX2GetEntity(ctx, name);
    if (t_guard != nullptr && !t_guard->AdmitEntity(entity)) {
        // ctx may be a nested context for entity content, while the guard stops only the context
        // it was made with, so this one is stopped as well.
        xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
        return nullptr;
    }
    return entity;
}

void GuardedEntityDecl(void* ctx, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                       xmlChar* content) {
    // A cached size may have counted a reference to this name as plain text: "&b;" adds 3 bytes
    // until b is declared, then b's full size.
    if (t_guard != nullptr) t_guard->ForgetSizes();
    xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
}

void GuardedStartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                         int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                         const xmlChar** attributes) {
    if (t_guard != nullptr && !t_guard->EnterElement()) {
        xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
        return;
    }
    xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                          attributes);
}

void GuardedEndElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
    if (t_guard != nullptr) t_guard->LeaveElement();
    xmlSAX2EndElementNs(ctx, localname, prefix, uri);
}

// Parser errors are read from the context after the load; none is printed.
void GuardedStructuredError(void*, xmlErrorPtr error) {
    if (t_guard != nullptr && error != nullptr) t_guard->NoteError(*error);
}

void DropMessage(void*, const char*, ...) {}

}  // namespace

void InstallGuardHandlers(xmlSAXHandler& sax) {
    sax.serror = GuardedStructuredError;
    sax.getEntity = GuardedGetEntity;
    sax.entityDecl = GuardedEntityDecl;
    sax.startElementNs = GuardedStartElement;
    sax.endElementNs = GuardedEndElement;
}

GuardScope::GuardScope(ParseGuard& guard)
    : m_genericError(xmlGenericError), m_genericErrorContext(xmlGenericErrorContext) {
    t_guard = &guard;
    xmlSetGenericErrorFunc(nullptr, DropMessage);
}

// Clears the guard instead of restoring an earlier one, so scopes must not nest on a thread.
GuardScope::~GuardScope() {
    xmlSetGenericErrorFunc(m_genericErrorContext, m_genericError);
    t_guard = nullptr;
}

}  // namespace platform
