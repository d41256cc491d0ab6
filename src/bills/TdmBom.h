#pragma once

#include "app/Sql.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>

// One material of a product's bill of materials (a row of tBOMDetail). Name, model and
// unit come from the material's goods record; they are shown, not stored.
struct BomMaterial {
    qint64 id = 0; // 0: not stored yet
    QString productcode;
    QString goodscode;
    QString goodsname;
    QString goodsunit;
    QString units;
    double number = 0; // quantity per one unit of product
    QString depotname; // the depot the material is drawn from

    bool operator==(const BomMaterial&) const = default;
};

// A goods as the bill of materials windows show it (a product or a material candidate).
struct BomGoods {
    qint64 id = 0;
    QString goodscode;
    QString goodsname;
    QString goodsunit;
    QString units;
    QString goodscategory;
};

// Bills of materials: the product list, the materials of a product, the material candidates and
// the writes of materials and products. Products are goods of category "成品" or "半成品",
// materials goods of category "原材料" or "半成品".
class TdmBom {
public:
    static inline const QString Finished = QStringLiteral("成品");
    static inline const QString SemiFinished = QStringLiteral("半成品");
    static inline const QString RawMaterial = QStringLiteral("原材料");
    // The grid layouts of the product list (also the search column chooser's) and the materials.
    static inline const QString ProductLayout = QStringLiteral("bom");
    static inline const QString MaterialLayout = QStringLiteral("bomdetail");

    enum class Kind { All, Finished, SemiFinished };

    // What narrows the product list: a search text in the column of the chosen caption and the
    // kind of product. "全部" lists every goods that is no raw material.
    struct ProductFilter {
        QString searchField; // a column of tGoods; empty or unknown: no search
        QString searchText; // matched anywhere in the column, letter case ignored
        Kind kind = Kind::All;
    };

    // What narrows the material candidates: a category (with everything below it) and a text
    // found in the code, the name or the pinyin code.
    struct CandidateFilter {
        QString typeCode; // empty: every category
        QString text;
    };

    explicit TdmBom(const Database& db)
        : m_db(db)
    {
    }

    // The captions of the product layout in display order, for the search column chooser.
    QStringList searchCaptions() const;
    // The column behind a caption; empty when the caption has none or names no column of tGoods.
    QString searchField(const QString& caption) const;

    // The product list, every column of tGoods, in the order goods were entered.
    QSqlQuery openProducts(const ProductFilter& filter) const;
    QString productSql(const ProductFilter& filter, QVariantList* params) const;
    // The goods with this code; none when there is none.
    std::optional<BomGoods> goods(const QString& goodscode) const;

    // The materials of a product in the order they were entered, with the goods' name,
    // model and unit (fields of tBOMDetail and goodsname, goodsunit, units).
    QSqlQuery openMaterials(const QString& productcode) const;
    QList<BomMaterial> materials(const QString& productcode) const;

    // The goods that may be materials, in the order they were entered.
    QSqlQuery openCandidates(const CandidateFilter& filter) const;
    QString candidateSql(const CandidateFilter& filter, QVariantList* params) const;

    // A new material row of the product for the goods, with its name, model and unit;
    // none when no goods has the code.
    std::optional<BomMaterial> newMaterial(const QString& productcode, const QString& goodscode) const;
    // The place of the goods among the rows; -1 when no row holds it.
    static int indexOf(const QList<BomMaterial>& rows, const QString& goodscode);

    // The quantity typed for a material: a plain number above 0. Throws DbRefusal otherwise.
    static double numberOf(const QString& text);
    // The checks of one row in their order: a depot ("请选择仓库！"), a material other than the
    // product, a quantity above 0 and within range, texts that fit their columns. Throws DbRefusal.
    static void checkMaterial(const BomMaterial& row);

    // Writes one row at once (a new row is inserted, a stored one updated; texts trimmed) and
    // returns its id. Throws DbRefusal when a check fails, the product or the material no longer
    // exists, the product already has the material in another row or the row was deleted meanwhile.
    qint64 saveMaterial(const BomMaterial& row) const;
    // Writes the rows added and changed in the material window, all in one transaction: either
    // every row is written or none. Rows of other products are refused.
    void saveMaterials(const QString& productcode, const QList<BomMaterial>& rows) const;
    // Deletes one material row at once.
    void deleteMaterial(qint64 id) const;
    // Deletes the product's bill of materials and then the goods record, in one transaction. When
    // the goods may not be deleted (bills, stock or another product's materials name it) nothing
    // is deleted and RecordInUse tells why.
    void deleteProduct(const QString& productcode) const;

private:
    QStringList goodsColumns() const;
    void writeRow(const BomMaterial& row, QList<qint64>* ids) const;

    Database m_db;
    mutable QStringList m_columns;
};
