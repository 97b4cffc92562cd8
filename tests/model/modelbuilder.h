#pragma once

#include "model/field.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"

#include <QRect>

// Builds small study models in code: a style, a root module with its fields and
// a plate whose module reference instantiates them.
namespace ModelBuilder {

inline Field *style(Study *study, const QString &name, int type)
{
    auto *s = new Field(study, name, true);
    s->setType(type);
    return s;
}

inline Module *module(Study *study, const QString &name)
{
    auto *m = new Module(study, true, true);
    m->setName(name);
    return m;
}

inline Field *moduleField(Module *module, Field *style, const QString &name)
{
    auto *f = new Field(module, true, false);
    f->setStyle(style);
    f->setType(style ? style->getType() : 0);
    f->setName(name);
    f->setAlias(name);
    return f;
}

// A module reference on the plate with one placed instance field per root
// field, numbered in order from firstNumber.
inline ModuleRef *place(Plate *plate, Module *root, int firstNumber, int instance = 1)
{
    auto *reference = new ModuleRef(plate);
    reference->setRootModule(root);
    reference->setInstance(instance);
    root->addRef(reference);
    int number = firstNumber;
    for (Field *rootField : root->fields()) {
        auto *f = new Field(reference, true);
        f->Copy(rootField);
        f->setParentField(rootField);
        f->setNumber(number);
        f->addRect(QRect(10 * number, 20, 40, 20));
        f->computeInherited();
        ++number;
    }
    return reference;
}

// The instance field of a root field in the plate's first reference to its module.
inline Field *instanceOf(Plate *plate, const Field *rootField)
{
    for (ModuleRef *reference : plate->moduleRefs()) {
        if (Field *f = reference->getFieldByParent(rootField))
            return f;
    }
    return nullptr;
}

} // namespace ModelBuilder
