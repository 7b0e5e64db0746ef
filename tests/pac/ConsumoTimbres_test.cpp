// The daily stamp counter under several workstations at once.
#include <sys/wait.h>
#include <unistd.h>

#include "pac/AlmacenPac.h"
#include "pac/EntornoPac.h"

namespace {

class ConsumoTimbres : public EntornoPac {};

// Four processes store 250 stamps each on one database, each stamp a second time
// as a PAC's "already stamped" answer brings it back: every stored stamp is
// counted once.
TEST_F(ConsumoTimbres, CuatroEstacionesCuentanCadaTimbreUnaVez) {
  constexpr int kProcesos = 4;
  constexpr int kPorProceso = 250;
  {
    Transaccion t(*con);
    for (int folio = 1; folio <= kProcesos * kPorProceso; ++folio)
      Inserta("DATOSELECTRONICA", {{"SERIE", "A"}, {"FOLIO", folio}, {"UUID", ""}});
    t.Confirma();
  }
  std::vector<pid_t> hijos;
  for (int p = 0; p < kProcesos; ++p) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int fallas = 0;
      try {
        auto propia = bd.Abre();
        const QString donde = QStringLiteral("CAJA%1").arg(p + 1);
        for (int i = 1; i <= kPorProceso; ++i) {
          const int folio = p * kPorProceso + i;
          AlmacenPac::Timbre t;
          t.uuid = QStringLiteral("00000000-0000-4000-8000-%1").arg(folio, 12, 10, QLatin1Char('0'));
          t.timbrado = QStringLiteral("<tfd:TimbreFiscalDigital UUID=\"%1\"/>").arg(t.uuid);
          for (int vez = 0; vez < 2; ++vez)
            if (!AlmacenPac::GuardaTimbre(*propia, "A", folio, t, "EKU9003173C9", donde)) ++fallas;
        }
      } catch (const ErrorBD& e) {
        fprintf(stderr, "%s\n", qPrintable(e.texto));
        fallas = 1000;
      }
      ::_exit(fallas == 0 ? 0 : 1);
    }
    hijos.push_back(pid);
  }
  for (const pid_t pid : hijos) {
    int estado = 0;
    ASSERT_EQ(::waitpid(pid, &estado, 0), pid);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
  }
  EXPECT_EQ(TimbresDeHoy(), kProcesos * kPorProceso);
  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA WHERE UUID <> ''").toInt(), kProcesos * kPorProceso);
}

}  // namespace
