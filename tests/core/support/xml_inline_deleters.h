#pragma once
// Deletes through each XML library class whose destructor is inline, from an
// optimised file: the compiler binds such a delete to its own copy of the
// class's deleting destructor (which gives the memory to the global delete),
// as optimised program code may. The library's nodes must still go back to
// the pool through the library's own copies.
class TiXmlNode;

// Deletes the node by its own kind (document, declaration, comment, text, unknown).
void DeleteXmlNodeByKind(TiXmlNode* node);
