#pragma once

// What the query category restrictions leave the user for one category.
struct QueryCategoryPermissions
{
    bool mayCreate = false;
    bool mayModify = false;
    bool mayReply = false;
    bool mayDelete = false;
    bool mayApprove = false;

    static QueryCategoryPermissions all(bool allowed)
    {
        return {allowed, allowed, allowed, allowed, allowed};
    }
};
