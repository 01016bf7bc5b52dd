// IndexQuery: the data source of the search lists.
#include "IndexQuery.h"

IndexQuery::~IndexQuery() = default;

bool IndexQuery::Open(const char*, long) { return false; }
